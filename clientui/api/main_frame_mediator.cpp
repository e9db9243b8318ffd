/*
 * Forwards the main window's delegate calls to the client's ZorqClientDuiwnd::Delegate,
 * translating types on the way. Strings become a pointer and length, the page area is passed by
 * pointer, and the record folder is read back through a fixed 260-character buffer. Every
 * forwarder checks client_ first. Without a client, notifications do nothing and queries return
 * fixed answers: false or 0 for most, 2 for the brand, and true for the record prompt. Several
 * mediator events can map to one client slot, told apart by a number.
 */
#include "api/main_frame_mediator.h"

#include <utility>

namespace client_ui {
namespace {

constexpr uint32_t kRecordFolderChars = 260;

}  // namespace

ZorqCMainFrameMediator::ZorqCMainFrameMediator(ZorqClientDuiwnd::Delegate* client,
                                               std::shared_ptr<MainFrameNubo> window)
    : client_(client), window_(std::move(window)) {}

ZorqCMainFrameMediator::~ZorqCMainFrameMediator() = default;

void ZorqCMainFrameMediator::OnMainFrameCreated(HWND main_window) {
  if (client_) client_->OnMainFrameCreated(main_window);
}
void ZorqCMainFrameMediator::OnMainFrameFinalMessage(HWND main_window) {
  if (client_) client_->OnMainFrameFinalMessage(main_window);
}
bool ZorqCMainFrameMediator::OnMainFrameClosing(bool closed_by_user) {
  return client_ ? client_->OnMainFrameClosing(closed_by_user) : false;
}
void ZorqCMainFrameMediator::OnBrowserTabSelected(uint64_t page_id) {
  if (client_) client_->OnBrowserTabSelected(page_id);
}
void ZorqCMainFrameMediator::OnBrowserTabClosed(uint64_t page_id) {
  if (client_) client_->OnBrowserTabClosed(page_id);
}
void ZorqCMainFrameMediator::OnNewBrowserTab() {
  if (client_) client_->OnNewBrowserTab();
}
void ZorqCMainFrameMediator::OnBrowserFrameResized(uint64_t page_id, RECT page_area) {
  // The client gets a pointer to this by-value copy, so any edits it makes never reach the caller.
  if (client_) client_->OnBrowserFrameResized(page_id, &page_area);
}
void ZorqCMainFrameMediator::OnUrlEntered(uint64_t page_id, std::wstring url) {
  // The length counts wchar_t units without the terminator, narrowed to 32 bits.
  if (client_) client_->OnUrlEntered(page_id, url.c_str(), static_cast<uint32_t>(url.size()));
}
void ZorqCMainFrameMediator::OnRefresh(uint64_t page_id) {
  if (client_) client_->OnRefresh(page_id);
}
void ZorqCMainFrameMediator::OnGoBack(uint64_t page_id) {
  if (client_) client_->OnGoBack(page_id);
}
void ZorqCMainFrameMediator::OnGoForward(uint64_t page_id) {
  if (client_) client_->OnGoForward(page_id);
}
void ZorqCMainFrameMediator::OnGoHome(uint64_t page_id) {
  if (client_) client_->OnGoHome(page_id);
}
void ZorqCMainFrameMediator::OnEnterTestRoom(uint64_t page_id) {
  if (client_) client_->OnEnterTestRoom(page_id);
}
void ZorqCMainFrameMediator::OnReserved() {
  if (client_) client_->OnReserved();
}
void ZorqCMainFrameMediator::OnDigitPenModeChanged(DigitPenMode mode) {
  if (client_) client_->OnDigitPenModeChanged(mode);
}
void ZorqCMainFrameMediator::OnScrRecPromptShown() {
  // The six recording notifications share OnScreenRecordEvent: 0 prompt shown, 1 started, 2 prompt
  // declined, 3 stop requested, 4 stopped, 5 stop cancelled.
  if (client_) client_->OnScreenRecordEvent(0);
}
void ZorqCMainFrameMediator::OnScrRecStarted() {
  if (client_) client_->OnScreenRecordEvent(1);
}
void ZorqCMainFrameMediator::OnScrRecPromptDeclined() {
  if (client_) client_->OnScreenRecordEvent(2);
}
void ZorqCMainFrameMediator::OnScrRecStopRequested() {
  if (client_) client_->OnScreenRecordEvent(3);
}
void ZorqCMainFrameMediator::OnScrRecStopped() {
  if (client_) client_->OnScreenRecordEvent(4);
}
void ZorqCMainFrameMediator::OnScrRecStopCancelled() {
  if (client_) client_->OnScreenRecordEvent(5);
}
std::wstring ZorqCMainFrameMediator::GetDefaultRecordFolder() {
  if (!client_) return std::wstring();
  // Zero-filled, so a client that writes nothing gives an empty string.
  wchar_t buffer[kRecordFolderChars] = {};
  client_->GetDefaultRecordFolder(buffer, kRecordFolderChars);
  // A client that filled every character leaves no terminator: the buffer ends there.
  size_t length = 0;
  while (length < kRecordFolderChars && buffer[length]) ++length;
  // If the client writes D:\rec and a terminator, length is 6; if it fills all 260 characters,
  // length is 260.
  return std::wstring(buffer, length);
}
void ZorqCMainFrameMediator::OnRecordFolderChosen(const std::wstring& folder) {
  // The size goes out in characters, without the terminator.
  if (client_) client_->OnRecordFolderChosen(folder.c_str(), folder.size());
}
bool ZorqCMainFrameMediator::ShouldShowRecordPrompt() {
  return client_ ? client_->ShouldShowRecordPrompt() : true;
}
void ZorqCMainFrameMediator::OnRecordReminderChoice(bool remind_next_time) {
  if (client_) client_->OnRecordReminderChoice(remind_next_time);
}
void ZorqCMainFrameMediator::OnRecordTipsConfirmed() {
  if (client_) client_->OnRecordTipsConfirmed();
}
void ZorqCMainFrameMediator::OnBrandSwitch(uint64_t page_id, int brand) {
  if (client_) client_->OnBrandSwitch(page_id, brand);
}
int ZorqCMainFrameMediator::GetCurrentBrand() {
  return client_ ? client_->GetCurrentBrand() : 2;
}
void ZorqCMainFrameMediator::OnUpdatePromptChoice(bool update) {
  if (client_) client_->OnUpdatePromptChoice(update);
}
bool ZorqCMainFrameMediator::IsAudioDeviceAvailable(MediaAudioDeviceUI device) {
  return client_ ? client_->IsAudioDeviceAvailable(device) : false;
}
int ZorqCMainFrameMediator::GetAudioVolume(MediaAudioDeviceUI device) {
  return client_ ? client_->GetAudioVolume(device) : 0;
}
void ZorqCMainFrameMediator::OnAudioVolumeChanged(MediaAudioDeviceUI device, int volume) {
  if (client_) client_->OnAudioVolumeChanged(device, volume);
}
bool ZorqCMainFrameMediator::IsAudioDeviceMuted(MediaAudioDeviceUI device) {
  return client_ ? client_->IsAudioDeviceMuted(device) : false;
}
void ZorqCMainFrameMediator::OnAudioMuteChanged(MediaAudioDeviceUI device, bool mute) {
  if (client_) client_->OnAudioMuteChanged(device, mute);
}
void ZorqCMainFrameMediator::OnProtectEyeMenu() {
  if (client_) client_->OnProtectEyeMenu();
}

}  // namespace client_ui
