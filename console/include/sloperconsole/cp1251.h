// Windows-1251 byte strings written readably in the source: the UTF-8 text
// of a literal is transcoded while compiling, so the program holds only
// Windows-1251 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace sloperconsole {

// A Windows-1251 text of at most N - 1 bytes, made at compile time.
template <std::size_t N>
struct Cp1251Text {
  std::array<char, N> bytes{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {bytes.data(), size}; }
  constexpr operator std::string_view() const { return view(); }
};

namespace detail {

// Windows-1251 byte of a code point: ASCII as it is, the Russian alphabet
// (А..я, Ё, ё). Anything else is not a text of this program; reaching the
// throw makes the constant expression ill-formed, so the build fails.
consteval unsigned char cp1251Byte(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c >= 0x0410 && c <= 0x044F) return static_cast<unsigned char>(c - 0x0410 + 0xC0);
  if (c == 0x0401) return 0xA8;  // Ё
  if (c == 0x0451) return 0xB8;  // ё
  throw "character without a Windows-1251 byte in a program text";
}

}  // namespace detail

// Transcodes a UTF-8 literal to Windows-1251 at compile time.
// Example: cp1251(u8"Ом").view() == "\xCE\xEC".
template <std::size_t N>
consteval Cp1251Text<N> cp1251(const char8_t (&utf8)[N]) {
  Cp1251Text<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {  // the last element is the terminating NUL
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = 0;
    if (lead < 0x80) {
      c = lead;
      i += 1;
    } else if ((lead & 0xE0) == 0xC0 && i + 2 < N) {
      c = static_cast<char32_t>(((lead & 0x1F) << 6) |
                                (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      i += 2;
    } else {
      throw "unexpected UTF-8 sequence in a program text";
    }
    out.bytes[out.size++] = static_cast<char>(detail::cp1251Byte(c));
  }
  return out;
}

// The texts one after another, as one text. Example:
// join(cp1251(u8"a"), cp1251(u8"bc")).view() == "abc".
template <std::size_t... N>
consteval Cp1251Text<(N + ... + 1)> join(const Cp1251Text<N>&... parts) {
  Cp1251Text<(N + ... + 1)> out;
  const auto put = [&out](std::string_view part) {
    for (char c : part) out.bytes[out.size++] = c;
  };
  (put(parts.view()), ...);
  return out;
}

}  // namespace sloperconsole
