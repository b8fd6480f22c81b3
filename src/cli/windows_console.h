// Windows only: console lines that show every letter. A standard stream that is a console takes
// its lines as wide text (WriteConsoleW), so that neither the console's code page nor `chcp` changes
// what shows; a stream redirected to a file or a pipe keeps taking the program's bytes as they are.
#pragma once

#include <windows.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace cli {

// Writes whole lines to a console in wide text. Each line is read as UTF-8 when it is well-formed
// UTF-8 and as Windows-1252 otherwise: the record line of a Windows-1252 source keeps its source's
// bytes, and shows the same letters as one from a UTF-8 source. Failed writes are passed over, as
// a closed pipe is on the other systems.
class ConsoleLineBuffer : public std::streambuf {
 public:
  explicit ConsoleLineBuffer(HANDLE console) : console_(console) {}
  ~ConsoleLineBuffer() override { sync(); }
  ConsoleLineBuffer(const ConsoleLineBuffer&) = delete;
  ConsoleLineBuffer& operator=(const ConsoleLineBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  // Writes what is held, a line not yet ended included.
  int sync() override;

 private:
  // Writes the held text up to and including its last line feed.
  void WriteEndedLines();
  void Write(const std::string& text);

  HANDLE console_;
  std::string pending_;
};

// Standard output and standard error for run control: each a console stream of wide lines where it
// is a console (GetConsoleMode succeeds on it), otherwise std::cout or std::cerr, unchanged.
class StandardStreams {
 public:
  StandardStreams();
  std::ostream& out() { return out_console_ ? *out_console_ : std::cout; }
  std::ostream& err() { return err_console_ ? *err_console_ : std::cerr; }

 private:
  // Declared before the streams, so that they are flushed after the streams are gone.
  std::unique_ptr<ConsoleLineBuffer> out_buffer_;
  std::unique_ptr<ConsoleLineBuffer> err_buffer_;
  std::unique_ptr<std::ostream> out_console_;
  std::unique_ptr<std::ostream> err_console_;
};

}  // namespace cli
