# Shell helpers of the tools and checks, sourced by them (`. tools/lib.sh`).

# as_root COMMAND [ARG...]: runs the command as root, through sudo unless
# this shell is root already. Example: as_root apt-get update
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# copy_tracked_files SOURCE_DIR DEST_DIR: copies the files of the git
# working tree SOURCE_DIR that git tracks or would track (untracked files
# that are not ignored), as they are now on disk, into DEST_DIR (made when
# missing), so that nothing of a local build gets in. Files deleted from
# the working tree are left out.
copy_tracked_files() {
  mkdir -p "$2"
  tracked_files_tar "$1" | tar -x -C "$2"
}

# tracked_files_tar SOURCE_DIR: those files as a tar archive on the
# standard output.
tracked_files_tar() {
  (cd "$1" && git ls-files -z -co --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -)
}

# sync_tracked_files SOURCE_DIR DEST_DIR: makes DEST_DIR hold what
# copy_tracked_files would copy into an empty folder, leaving DEST_DIR/build
# and DEST_DIR/.git alone. A file whose content and mode are unchanged keeps
# its time, so that build folders under DEST_DIR rebuild only what changed;
# a new or changed file gets the time of now (a file's own time can be
# older than the objects built from its last content). Files that are no
# longer in the tree go. Example: after one changed source file, a build
# under DEST_DIR compiles that file alone.
sync_tracked_files() {
  mkdir -p "$2"
  archive=$(mktemp)
  tracked_files_tar "$1" >"$archive"
  tar -tf "$archive" | LC_ALL=C sort >"$archive.in"
  (cd "$2" && find . \( -path ./build -o -path ./.git \) -prune -o ! -type d -print | sed 's|^\./||' | LC_ALL=C sort) |
    LC_ALL=C comm -23 - "$archive.in" | (cd "$2" && xargs -r -d '\n' rm -f --)
  # tar's comparison names each file that is missing or differs, and how;
  # a time, owner or group of its own is no difference here.
  LC_ALL=C tar -df "$archive" -C "$2" 2>&1 | sed 's/^tar: //' | sed -n \
    -e 's/^\(.*\): Warning: Cannot stat: No such file or directory$/\1/p' \
    -e 's/^\(.*\): \(Contents differ\|Size differs\|Mode differs\|File type differs\|Symlink differs\)$/\1/p' |
    sort -u >"$archive.changed"
  [ ! -s "$archive.changed" ] || tar -xf "$archive" -C "$2" --touch --recursive-unlink -T "$archive.changed"
  rm -f "$archive" "$archive.in" "$archive.changed"
}
