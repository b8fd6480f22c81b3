/*
 * Holds program output until a line is complete, then turns the line into UTF-16 and writes it to
 * the console. StandardStreams asks for a buffer per standard stream and gets one only where a
 * console answers. Characters and blocks gather in the buffer's held text; a line feed releases
 * whole lines, and a flush or destruction releases the rest.
 */
#include "cli/windows_console.h"

#include <algorithm>
#include <optional>

#include "base/text_encoding.h"
#include "base/windows_text.h"

namespace cli {
namespace {

// Older consoles refuse very long single writes; a surrogate pair is never split between two.
constexpr size_t kConsoleChunk = 8192;

// The console behind the standard stream `which`, or nothing when the stream is redirected.
std::optional<HANDLE> ConsoleOf(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    return std::nullopt;
  }
  return handle;
}

std::unique_ptr<ConsoleLineBuffer> ConsoleBuffer(DWORD which) {
  std::optional<HANDLE> console = ConsoleOf(which);
  if (!console) return nullptr;
  return std::make_unique<ConsoleLineBuffer>(*console);
}

}  // namespace

// No put area is ever set, so single characters arrive here one by one. End-of-file carries no
// character and is answered with a success value.
ConsoleLineBuffer::int_type ConsoleLineBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pending_.push_back(traits_type::to_char_type(c));
  if (pending_.back() == '\n') WriteEndedLines();
  return c;
}

std::streamsize ConsoleLineBuffer::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<size_t>(count));
  WriteEndedLines();
  return count;
}

int ConsoleLineBuffer::sync() {
  if (!pending_.empty()) Write(pending_);
  pending_.clear();
  return 0;
}

// With "ab\ncd" held, "ab\n" is written and "cd" stays for later text to complete.
void ConsoleLineBuffer::WriteEndedLines() {
  const size_t last = pending_.rfind('\n');
  if (last == std::string::npos) return;
  // Line by line: each line is decoded on its own, as its source was written.
  for (size_t start = 0; start <= last;) {
    const size_t end = pending_.find('\n', start);
    Write(pending_.substr(start, end + 1 - start));
    start = end + 1;
  }
  pending_.erase(0, last + 1);
}

void ConsoleLineBuffer::Write(const std::string& text) {
  const std::string utf8 = base::IsValidUtf8(text) ? text : base::Windows1252ToUtf8(text);
  const std::wstring wide = base::WideFromUtf8(utf8).value_or(std::wstring());
  for (size_t at = 0; at < wide.size();) {
    size_t count = std::min(kConsoleChunk, wide.size() - at);
    const wchar_t last = wide[at + count - 1];
    // A high surrogate at the cut moves to the next chunk with its partner. Only a full chunk of
    // 8192 units can be shortened, so the count stays above zero.
    if (at + count < wide.size() && last >= 0xD800 && last <= 0xDBFF) --count;
    DWORD written = 0;
    // The console may take fewer units than offered, so the loop advances by what was written;
    // zero progress must end it, or it would never finish.
    if (!WriteConsoleW(console_, wide.data() + at, static_cast<DWORD>(count), &written, nullptr) ||
        written == 0) {
      return;
    }
    at += written;
  }
}

StandardStreams::StandardStreams()
    : out_buffer_(ConsoleBuffer(STD_OUTPUT_HANDLE)), err_buffer_(ConsoleBuffer(STD_ERROR_HANDLE)) {
  if (out_buffer_) out_console_ = std::make_unique<std::ostream>(out_buffer_.get());
  if (err_buffer_) err_console_ = std::make_unique<std::ostream>(err_buffer_.get());
}

}  // namespace cli
