/*
 * Turns delegate calls into log lines. The header's Call converts each argument to text through
 * these Append overloads and hands the line to WriteLine, which appends it to the file the
 * constructor opened. ProtectEyeLog and FlashUpdateLog log their calls, and ProtectEyeLog keeps
 * the one flag the library asks about.
 */
#include "delegate_log.h"

DelegateLog::DelegateLog(const std::wstring& path) {
  // Binary append mode keeps earlier runs and writes '\n' as it is. A failed open leaves file_
  // null, and every line is then dropped.
  if (!path.empty()) file_ = _wfopen(path.c_str(), L"ab");
}

DelegateLog::~DelegateLog() {
  if (file_) fclose(file_);
}

void DelegateLog::Append(std::string* line, bool value) {
  *line += value ? "true" : "false";
}

void DelegateLog::Append(std::string* line, int value) {
  *line += std::to_string(value);
}

void DelegateLog::Append(std::string* line, uint32_t value) {
  *line += std::to_string(value);
}

void DelegateLog::Append(std::string* line, uint64_t value) {
  *line += std::to_string(value);
}

void DelegateLog::Append(std::string* line, const wchar_t* text) {
  if (text) Append(line, std::wstring_view(text));
}

void DelegateLog::Append(std::string* line, std::wstring_view text) {
  if (text.empty()) return;
  const int length = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), bytes, nullptr, nullptr);
  *line += utf8;
}

// RECT {10, 20, 810, 620} gives "10 20 810 620".
void DelegateLog::Append(std::string* line, const RECT& rect) {
  *line += std::to_string(rect.left) + ' ' + std::to_string(rect.top) + ' ' +
           std::to_string(rect.right) + ' ' + std::to_string(rect.bottom);
}

void DelegateLog::WriteLine(const std::string& line) {
  if (!file_) return;
  fputs(line.c_str(), file_);
  fputc('\n', file_);
  // Each line is flushed at once, so the file is complete up to the last call even if the process
  // is killed.
  fflush(file_);
}

bool ProtectEyeLog::SetProtectEye(bool enable) {
  log()->Call("SetProtectEye", enable);
  on_ = enable;
  // Every switch succeeds, and on_ is what IsProtectEyeOn reports next.
  return true;
}

bool ProtectEyeLog::IsProtectEyeOn() {
  log()->Call("IsProtectEyeOn");
  return on_;
}

void FlashUpdateLog::OnGotoFlash() {
  log()->Call("OnGotoFlash");
}

void FlashUpdateLog::OnFlashRefresh() {
  log()->Call("OnFlashRefresh");
}

void FlashUpdateLog::OnFlashRetry() {
  log()->Call("OnFlashRetry");
}
