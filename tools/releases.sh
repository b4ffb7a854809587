# The Debian releases that the project is built and tested on, and all that
# differs between them: the one place that names a release's versioned
# packages and its stages of the test command. Sourced by the tools
# (`. tools/releases.sh`).

# The supported releases, the primary one first. tools/test.sh runs the
# stages of the machine's own release, then those of the other one in a
# root made with mmdebstrap (tools/test-debian.sh).
supported_releases="trixie bookworm"

# This machine's release, by its code name (bookworm, trixie, forky...).
this_release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")

# The release whose build for Windows is the download, whichever release
# makes it (tools/windows-zip.sh builds it in that release's root on the
# others): the primary one, the only one with the windows stage.
windows_release=${supported_releases%% *}

# The release that builds the web page (tools/web-page.sh builds it in that
# release's root on the others): the primary one, whose emscripten (3.1.69)
# has the floating-point std::to_chars of the number library; Debian 12's
# (3.1.6) has none.
web_release=${supported_releases%% *}

# release_stages RELEASE: the stages of tools/test.sh that run on RELEASE,
# in order. Every stage runs on the primary release, the coverage of the
# tests only there. The older release keeps what its users install: the
# development tests and the Debian packages. Testing (any other release)
# is the early warning for the compilers, Qt and Debian's checks to come:
# every stage but the Windows one and the web page, of each of which there
# is one build, the primary release's, and the other processors, whose
# compilers follow the native one.
# Example: release_stages bookworm prints "dev package".
release_stages() {
  case $1 in
    trixie) echo "dev coverage asan fuzz windows cross package web" ;;
    bookworm) echo "dev package" ;;
    *) echo "dev asan fuzz package" ;;
  esac
}

# release_dev_generator RELEASE: the CMake generator of RELEASE's development
# build; empty for the presets' own (Ninja). The older release builds with
# Unix Makefiles, so that the test command builds with both.
# Example: release_dev_generator bookworm prints "Unix Makefiles".
release_dev_generator() {
  case $1 in
    bookworm) echo "Unix Makefiles" ;;
    *) echo "" ;;
  esac
}

# release_packages RELEASE: sets the names of RELEASE's packages that carry
# a version or exist only on some releases:
#   cxx_dev           the C++ library's development files of the default g++
#                     (the Debian package check installs them for arm64 and
#                     armhf, by which dpkg-shlibdeps finds the dependencies
#                     of the console package built for those);
#   screen_reader     the screen reader, its speech server and the window
#                     manager of the window's rows with Orca (empty where the
#                     release's Qt, before 6.8, has no announcement event: the
#                     rows are left out).
release_packages() {
  case $1 in
    bookworm) cxx_dev=libstdc++-12-dev screen_reader="" ;;
    trixie) cxx_dev=libstdc++-14-dev screen_reader="orca speech-dispatcher openbox wmctrl" ;;
    *) cxx_dev=libstdc++-16-dev screen_reader="orca speech-dispatcher openbox wmctrl" ;;
  esac
}
