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
  (cd "$1" && git ls-files -z -co --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -x -C "$2"
}
