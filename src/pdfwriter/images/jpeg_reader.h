// libjpeg's decompressor for one JPEG file held in memory, with its errors turned into a message
// and a longjmp. Private to the writer's JPEG code. libjpeg reports errors by longjmp, so its calls
// happen inside functions marked "longjmp zone", which hold only plain C data; the C++ objects live
// in the caller.
#pragma once

#include <cstdio>  // jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>
#include <jerror.h>  // The error codes, after jpeglib.h.

#include <csetjmp>
#include <cstring>
#include <string_view>

#include "base/status.h"

namespace pdf {

// libjpeg's state for one file read from memory, and the message of its first error.
class JpegReader {
 public:
  explicit JpegReader(std::string_view bytes) {
    std::memset(&info_, 0, sizeof(info_));
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = &JpegReader::OnError;
    errors_.manager.emit_message = &JpegReader::OnMessage;
    data_ = reinterpret_cast<const unsigned char*>(bytes.data());
    size_ = bytes.size();
  }
  ~JpegReader() { jpeg_destroy_decompress(&info_); }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  j_decompress_ptr info() { return &info_; }
  jmp_buf& jump() { return errors_.jump; }
  const unsigned char* data() const { return data_; }
  unsigned long size() const { return static_cast<unsigned long>(size_); }
  const char* message() const { return errors_.message; }
  // The first error: memory running out as such, so that it ends the run as memory running out
  // anywhere does; else its message.
  base::Status Failure() const {
    if (errors_.manager.msg_code == JERR_OUT_OF_MEMORY) return base::Status::OutOfMemory();
    return base::Status::Error(errors_.message);
  }

 private:
  // libjpeg hands callbacks a pointer to `manager`, the first member, so they can find the rest.
  struct ErrorState {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
  };

  static void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorState*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
  }
  // Level -1 is a warning: corrupt data or a premature end, after which libjpeg would go on and
  // make up the missing rows. A picture with made-up rows is not the user's picture, so it fails.
  // Other levels are trace messages and are ignored.
  static void OnMessage(j_common_ptr info, int level) {
    if (level < 0) OnError(info);
  }

  jpeg_decompress_struct info_;
  ErrorState errors_;
  const unsigned char* data_;
  size_t size_;
};

}  // namespace pdf
