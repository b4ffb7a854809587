# The cross architectures of cmake/architectures.txt for the shell tools
# (`. tools/architectures.sh`).

# A script outside tools/ sets architectures_file to the table first.
architectures_file=${architectures_file:-$(dirname "$0")/../cmake/architectures.txt}

# architectures: the Debian names, in the table's order.
# Example: architectures prints "arm64 armel armhf i386 mips64el ppc64el riscv64 s390x".
architectures() { awk '!/^#/ && NF { printf "%s%s", sep, $1; sep = " " } END { print "" }' "$architectures_file"; }

# architecture_field ARCH N: field N (2 triplet, 3 qemu-user) of ARCH's line;
# empty for an architecture not in the table.
# Example: architecture_field armhf 2 prints "arm-linux-gnueabihf".
architecture_field() { awk -v a="$1" -v n="$2" '!/^#/ && $1 == a { print $n }' "$architectures_file"; }
