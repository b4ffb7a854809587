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

# check_arguments USAGE "$@": the opening of a check script. Stops the
# script with "usage: SCRIPT USAGE" and status 2 when it has fewer
# arguments than USAGE names outside brackets ("X..." names one or more);
# sets fail=0, which problem sets to 1. Example: check_arguments
# "CMAKE ZIP [WORK_DIR]" a.zip stops it: two are needed.
check_arguments() {
  usage=$1
  shift
  needed=0
  for word in $usage; do
    case $word in \[*) ;; *) needed=$((needed + 1)) ;; esac
  done
  [ $# -ge "$needed" ] || { echo "usage: $0 $usage" >&2; exit 2; }
  fail=0
}

# problem MESSAGE: "FAIL: MESSAGE" on the standard error; the check goes on
# and fails at its end (fail=1).
problem() { echo "FAIL: $*" >&2; fail=1; }

# work_folder [FOLDER]: $work, an empty folder: FOLDER made anew and kept,
# or a temporary one that goes when the script exits. Either way the
# command in $at_exit, when the script has set one, runs at the exit first.
# Example: at_exit='wineserver -k'; work_folder
work_folder() {
  if [ -n "${1:-}" ]; then
    work=$1
    rm -rf "$work" && mkdir -p "$work" || exit 1
    trap 'eval "${at_exit:-}"' EXIT
  else
    work=$(mktemp -d) || exit 1
    trap 'eval "${at_exit:-}"; rm -rf "$work"' EXIT
  fi
}
