/*
 * Runs the library's main window as a small browser. BrowserHost is the window's delegate and
 * keeps a map of tab ids to pages. It draws each page itself in a hidden child window, which is
 * shown only after the library reports where the page lies. Library events such as select, resize,
 * close, URL entered, back, forward and home change a page's history, and the host then pushes the
 * title, address and arrow state back to the window. Win32 timer and window-procedure callbacks
 * carry no object, so they reach the host through the static current_, which allows one host at a
 * time.
 */
#include "browser_host.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// PageProc paints every window of this class, whichever tab it belongs to.
constexpr wchar_t kPageClass[] = L"LumenoPage";
constexpr wchar_t kHomeUrl[] = L"https://lumeno.example/home";

// One tab's page: the client's own child window and its little history.
struct Page {
  HWND window = nullptr;
  std::wstring title;
  std::vector<std::wstring> history;
  size_t position = 0;
  bool placed = false;  // the library has said where the page lies
  // Valid only while position < history.size(). OpenTab adds the first address before anything
  // reads it, and Navigate and Step keep position in range.
  const std::wstring& url() const { return history[position]; }
};

// Works in two passes: the call with no buffer returns the byte count, and the second fills a
// string of that size. Passing the length explicitly keeps any terminator out, so L"home" gives 4
// bytes.
std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], size,
                      nullptr, nullptr);
  return result;
}

// The title of a page the demo "loads": the last part of its path, else its host.
std::wstring TitleOf(const std::wstring& url) {
  const size_t scheme = url.find(L"://");
  const size_t host = scheme == std::wstring::npos ? 0 : scheme + 3;
  const size_t slash = url.find_last_of(L'/');
  if (slash != std::wstring::npos && slash >= host && slash + 1 < url.size())
    return url.substr(slash + 1);
  return url.substr(host, url.find(L'/', host) - host);
}

// A 16x16 32-bit BMP with a disc of `colour` (0xRRGGBB): a favicon made by hand.
std::string DiscIcon(DWORD colour) {
  constexpr int kSize = 16;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof(info);
  info.biWidth = kSize;
  // A positive height makes the rows bottom-up; the disc is symmetric, so the row order does not
  // show.
  info.biHeight = kSize;
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(file) + sizeof(info);
  // Both headers plus 16*16 pixels of 4 bytes: 14 + 40 + 1024 = 1078 bytes.
  file.bfSize = file.bfOffBits + kSize * kSize * 4;
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
  bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // dx and dy are doubled offsets from the centre 7.5, so they are odd numbers in -15..15, and
      // a pixel is inside when within 15 half-pixels. Pixel (7,7) gives 1+1=2 and takes the
      // colour, corner (0,0) gives 450 and stays white, and column 0 never gets below 225+1.
      const int dx = 2 * x - 15, dy = 2 * y - 15;
      // Stored little-endian, 0xRRGGBB lands in memory as blue, green, red, zero, the byte order
      // of 32-bit BMP pixels.
      const DWORD pixel = dx * dx + dy * dy <= 15 * 15 ? colour : 0xFFFFFF;
      bytes.append(reinterpret_cast<const char*>(&pixel), 4);
    }
  }
  return bytes;
}

class BrowserHost : public client_ui::ZorqClientDuiwnd::Delegate {
 public:
  // The page class must be registered before Open creates any page window, and current_ must be
  // set before any timer or paint callback can run.
  BrowserHost(HINSTANCE instance, DelegateLog* log) : instance_(instance), log_(log) {
    current_ = this;
    WNDCLASSW page_class = {};
    page_class.lpfnWndProc = &BrowserHost::PageProc;
    page_class.hInstance = instance;
    page_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    page_class.lpszClassName = kPageClass;
    RegisterClassW(&page_class);
  }
  ~BrowserHost() {
    // Kills every timer Schedule made, so no callback reaches a destroyed host; OnTimer and
    // PageProc also check current_.
    for (UINT_PTR timer : timers_) KillTimer(nullptr, timer);
    current_ = nullptr;
  }
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  // Opens the main window with three tabs; false when it cannot be created.
  bool Open(uint32_t language) {
    // window_ must exist before CreateMainFrame and before any OpenTab, which parents page windows
    // to its handle.
    window_ = CreateBrowerDuiWnd(instance_, this);
    window_->SetCurLang(language);
    if (!window_->CreateMainFrame(nullptr, L"Lumeno")) return false;
    window_->ShowMainFrame(true, true);
    // Tabs get ids 1, 2 and 3 in this order, so the home tab opened last is id 3.
    OpenTab(L"https://lumeno.example/lessons/today", 0x2FA85A);
    OpenTab(L"https://lumeno.example/homework", 0xF08C20);
    OpenTab(kHomeUrl, 0x2D6CDF);
    window_->SetDigitPenMode(client_ui::kDigitPenModeMouse);
    // What a running client keeps telling its window.
    After(1000, [](BrowserHost* host) { host->window_->SetDigitPenConnStatus(true); });
    // With ticks_ counting the calls, the first value runs 30..60 in steps of 5 and the second
    // 0..1.0 in quarters: tick 9 sends 40 and 1.0.
    Every(2000, [](BrowserHost* host) {
      host->window_->SetWebrtcStats(30 + static_cast<int>(host->ticks_ % 7) * 5,
                                    0.25 * static_cast<double>(host->ticks_ % 5));
      ++host->ticks_;
    });
    After(6000, [](BrowserHost* host) {
      host->window_->SetUpdatePrompt(true);
      // Page visibility is worked out again once the prompt is up.
      host->PlacePages();
    });
    return true;
  }
  // Null before Open and whenever the window reports no handle; OnTimer and RunBrowserHost use
  // this to tell whether the window is still there.
  HWND main_window() const { return window_ ? window_->GetSafeHandle() : nullptr; }

  // --- The main window's events -------------------------------------------------------
  void OnMainFrameCreated(HWND) override { log_->Call("OnMainFrameCreated"); }
  void OnMainFrameFinalMessage(HWND) override {
    log_->Call("OnMainFrameFinalMessage");
    PostQuitMessage(0);  // the window is gone: so is the demo
  }
  bool OnMainFrameClosing(bool closed_by_user) override {
    log_->Call("OnMainFrameClosing", closed_by_user);
    return false;
  }
  void OnBrowserTabSelected(uint64_t id) override {
    log_->Call("OnBrowserTabSelected", id);
    // Selection belongs to the library and the host only mirrors it; ShowAddress and PlacePages
    // both read selected_.
    selected_ = id;
    ShowAddress();
    PlacePages();
  }
  void OnBrowserTabClosed(uint64_t id) override {
    log_->Call("OnBrowserTabClosed", id);
    // Unknown ids are ignored. selected_ is left as it is, so if it names the closed tab,
    // ShowAddress finds no page until the next selection.
    const auto page = pages_.find(id);
    if (page == pages_.end()) return;
    DestroyWindow(page->second.window);
    pages_.erase(page);
  }
  void OnNewBrowserTab() override {
    log_->Call("OnNewBrowserTab");
    OpenTab(kHomeUrl, 0x8C5AD8);
  }
  void OnBrowserFrameResized(uint64_t id, RECT* area) override {
    // area must be non-null, because it is read for the log before the id is even looked up.
    log_->Call("OnBrowserFrameResized", id, *area);
    const auto page = pages_.find(id);
    if (page == pages_.end()) return;
    MoveWindow(page->second.window, area->left, area->top, area->right - area->left,
               area->bottom - area->top, TRUE);
    // Only from here on can PlacePages show this page, so a page is never shown at its 0x0
    // creation size.
    page->second.placed = true;
    PlacePages();
  }
  void OnUrlEntered(uint64_t id, const wchar_t* url, uint32_t length) override {
    // url need not be null-terminated, because length bounds it. An empty address still reaches
    // Navigate, which drops it.
    const std::wstring address(url, length);
    log_->Call("OnUrlEntered", id, std::wstring_view(address));
    Navigate(id, address);
  }
  void OnRefresh(uint64_t id) override {
    log_->Call("OnRefresh", id);
    // Reloading is only a repaint, since PageProc draws the page from its stored state on each
    // WM_PAINT.
    if (Page* page = Find(id)) InvalidateRect(page->window, nullptr, TRUE);
  }
  void OnGoBack(uint64_t id) override {
    log_->Call("OnGoBack", id);
    Step(id, -1);
  }
  void OnGoForward(uint64_t id) override {
    log_->Call("OnGoForward", id);
    Step(id, +1);
  }
  void OnGoHome(uint64_t id) override {
    log_->Call("OnGoHome", id);
    Navigate(id, kHomeUrl);
  }
  void OnEnterTestRoom(uint64_t id) override { log_->Call("OnEnterTestRoom", id); }
  void OnReserved() override { log_->Call("OnReserved"); }
  void OnUpdatePromptChoice(bool update) override {
    log_->Call("OnUpdatePromptChoice", update);
    PlacePages();
  }
  void OnDigitPenModeChanged(client_ui::DigitPenMode mode) override {
    log_->Call("OnDigitPenModeChanged", static_cast<int>(mode));
  }
  void OnBrandSwitch(uint64_t id, int brand) override {
    log_->Call("OnBrandSwitch", id, brand);
    brand_ = brand;
  }
  int GetCurrentBrand() override {
    log_->Call("GetCurrentBrand");
    return brand_;
  }
  void OnScreenRecordEvent(int code) override {
    log_->Call("OnScreenRecordEvent", code);
    PlacePages();  // the panels lie over the pages
  }
  void GetDefaultRecordFolder(wchar_t* buffer, uint32_t capacity) override {
    log_->Call("GetDefaultRecordFolder");
    // GetTempPathW writes at most capacity characters, and the path ends with a backslash.
    GetTempPathW(capacity, buffer);
  }
  void OnRecordFolderChosen(const wchar_t* folder, uint64_t length) override {
    log_->Call("OnRecordFolderChosen", std::wstring_view(folder, static_cast<size_t>(length)));
  }
  bool ShouldShowRecordPrompt() override {
    log_->Call("ShouldShowRecordPrompt");
    return remind_;
  }
  void OnRecordReminderChoice(bool remind) override {
    log_->Call("OnRecordReminderChoice", remind);
    remind_ = remind;
  }
  void OnRecordTipsConfirmed() override { log_->Call("OnRecordTipsConfirmed"); }
  bool IsAudioDeviceAvailable(client_ui::MediaAudioDeviceUI device) override {
    log_->Call("IsAudioDeviceAvailable", static_cast<int>(device));
    return true;
  }
  int GetAudioVolume(client_ui::MediaAudioDeviceUI device) override {
    log_->Call("GetAudioVolume", static_cast<int>(device));
    // device indexes two-entry arrays, so only device values 0 and 1 are kept; the same holds for
    // the other audio calls.
    return volume_[device];
  }
  void OnAudioVolumeChanged(client_ui::MediaAudioDeviceUI device, int volume) override {
    log_->Call("OnAudioVolumeChanged", static_cast<int>(device), volume);
    volume_[device] = volume;
  }
  bool IsAudioDeviceMuted(client_ui::MediaAudioDeviceUI device) override {
    log_->Call("IsAudioDeviceMuted", static_cast<int>(device));
    return muted_[device];
  }
  void OnAudioMuteChanged(client_ui::MediaAudioDeviceUI device, bool mute) override {
    log_->Call("OnAudioMuteChanged", static_cast<int>(device), mute);
    muted_[device] = mute;
  }
  void OnProtectEyeMenu() override { log_->Call("OnProtectEyeMenu"); }

 private:
  using Action = void (*)(BrowserHost*);

  // Returns a pointer into pages_. It stays valid across inserts and lasts until
  // OnBrowserTabClosed erases that entry.
  Page* Find(uint64_t id) {
    const auto page = pages_.find(id);
    return page == pages_.end() ? nullptr : &page->second;
  }

  void OpenTab(const std::wstring& url, DWORD icon_colour) {
    // Ids start at 1 and are never reused, so a closed tab's id cannot name a later tab.
    const uint64_t id = next_id_++;
    Page& page = pages_[id];
    page.history.push_back(url);
    page.title = TitleOf(url);
    // Created with zero size and without WS_VISIBLE; PlacePages shows it only after
    // OnBrowserFrameResized has placed it.
    page.window = CreateWindowExW(0, kPageClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                  window_->GetSafeHandle(), nullptr, instance_, nullptr);
    // The id in GWLP_USERDATA lets PageProc find the page from the window alone.
    SetWindowLongPtrW(page.window, GWLP_USERDATA, static_cast<LONG_PTR>(id));
    window_->CreateBrowserTab(id);
    window_->SetTitle(id, Utf8(page.title).c_str());
    const std::string icon = DiscIcon(icon_colour);
    window_->SetFavicon(id, icon.data(), reinterpret_cast<void*>(icon.size()));
    window_->SetLoading(id, false);
    ShowAddress();
    // The new tab need not be the selected one; ShowAddress and PlacePages work on whatever
    // selected_ holds.
    PlacePages();
  }

  void Navigate(uint64_t id, const std::wstring& url) {
    Page* page = Find(id);
    if (!page || url.empty()) return;
    // Forward entries are dropped before appending. History a, b, c at position 0, navigated to d,
    // becomes a, d at position 1, and Forward turns off.
    page->history.resize(page->position + 1);
    page->history.push_back(url);
    page->position = page->history.size() - 1;
    Loaded(id, page);
  }

  void Step(uint64_t id, int direction) {
    Page* page = Find(id);
    if (!page) return;
    // These checks keep position inside history: Back stops at 0 and Forward stops at the last
    // entry.
    if (direction < 0 && page->position == 0) return;
    if (direction > 0 && page->position + 1 >= page->history.size()) return;
    page->position += direction;
    Loaded(id, page);
  }

  // This is the shared end of Navigate and Step. The title is derived again from the new current
  // address and the page is repainted. ShowAddress refreshes the selected page's box and arrows,
  // whichever page changed.
  void Loaded(uint64_t id, Page* page) {
    page->title = TitleOf(page->url());
    window_->SetTitle(id, Utf8(page->title).c_str());
    InvalidateRect(page->window, nullptr, TRUE);
    ShowAddress();
  }

  // The address box and the arrows follow the selected page.
  void ShowAddress() {
    Page* page = Find(selected_);
    if (!page) return;
    window_->SetUrlAddr(selected_, Utf8(page->url()).c_str());
    // Back is on past the first entry and Forward before the last: with 3 entries at position 1,
    // both are on.
    window_->SetNavigatorState(selected_, page->position > 0,
                               page->position + 1 < page->history.size());
  }

  // Only the selected page shows, once it has its place, and none while a panel of the
  // window lies over them.
  void PlacePages() {
    // Called after each event that may change selection, placement or an overlaying panel; nothing
    // else in the host shows or hides page windows.
    const bool allowed = window_->IsAllowedOtherChildLayered();
    for (const auto& [id, page] : pages_)
      ShowWindow(page.window, allowed && page.placed && id == selected_ ? SW_SHOWNA : SW_HIDE);
  }

  void After(UINT ms, Action action) { Schedule(ms, action, false); }
  void Every(UINT ms, Action action) { Schedule(ms, action, true); }
  void Schedule(UINT ms, Action action, bool repeat) {
    // A thread timer with no window: SetTimer returns a fresh id, which keys the action in
    // actions_, and the thread's message loop delivers the callback.
    const UINT_PTR timer = SetTimer(nullptr, 0, ms, &BrowserHost::OnTimer);
    timers_.push_back(timer);
    actions_[timer] = {action, repeat};
  }
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    // Actions are skipped once the host is gone or the window has no handle. A repeating timer
    // keeps firing and being skipped until the destructor kills it.
    if (!current_ || !current_->window_ || !current_->main_window()) return;
    const auto action = current_->actions_.find(timer);
    if (action == current_->actions_.end()) return;
    // A one-shot timer is killed before its action runs, so it fires once; its actions_ entry
    // stays but is never reached again.
    if (!action->second.second) KillTimer(nullptr, timer);
    action->second.first(current_);
  }

  static LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The callback gets no host, so it goes through current_; without a host, every message gets
    // default handling.
    if (message != WM_PAINT || !current_) return DefWindowProcW(window, message, wparam, lparam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // Maps the window back to its tab id; a window whose page was erased draws nothing of its own.
    const uint64_t id = static_cast<uint64_t>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (Page* page = current_->Find(id)) current_->DrawPage(dc, window, id, *page);
    EndPaint(window, &paint);
    return 0;
  }

  void DrawPage(HDC dc, HWND window, uint64_t id, const Page& page) {
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // Three single-line rows, each 40 px in from both sides: the title at 36..64, the address at
    // 64..92, then the note at 104..132 after a 40 px step.
    RECT line = {area.left + 40, area.top + 36, area.right - 40, area.top + 64};
    SetTextColor(dc, RGB(0x1E, 0x29, 0x3B));
    DrawTextW(dc, page.title.c_str(), -1, &line, DT_SINGLELINE | DT_END_ELLIPSIS);
    OffsetRect(&line, 0, 28);
    SetTextColor(dc, RGB(0x2D, 0x6C, 0xDF));
    DrawTextW(dc, page.url().c_str(), -1, &line, DT_SINGLELINE | DT_END_ELLIPSIS);
    OffsetRect(&line, 0, 40);
    SetTextColor(dc, RGB(0x47, 0x55, 0x69));
    const std::wstring text = L"Page " + std::to_wstring(id) +
                              L": drawn by the client in its own window, where the library "
                              L"says the page lies.";
    DrawTextW(dc, text.c_str(), -1, &line, DT_SINGLELINE | DT_END_ELLIPSIS);
    // The DC's original font goes back before EndPaint.
    SelectObject(dc, old_font);
  }

  // Set by the constructor and cleared by the destructor; the static callbacks reach the host only
  // through it.
  static inline BrowserHost* current_ = nullptr;
  HINSTANCE instance_;
  DelegateLog* log_;
  std::shared_ptr<client_ui::ZorqClientDuiwnd> window_;
  std::map<uint64_t, Page> pages_;
  std::vector<UINT_PTR> timers_;
  // Keyed by timer id: the action and whether it repeats.
  std::map<UINT_PTR, std::pair<Action, bool>> actions_;
  uint64_t next_id_ = 1;
  // Holds kNoBrowserPage until the library's first OnBrowserTabSelected.
  uint64_t selected_ = client_ui::kNoBrowserPage;
  unsigned ticks_ = 0;
  int brand_ = 3;
  bool remind_ = true;
  int volume_[2] = {70, 50};
  bool muted_[2] = {false, false};
};

// The tour's question over the main window, in the languages of the library.
const wchar_t* TourText(uint32_t language) {
  // The low 10 bits are the primary language and the high 6 bits the sublanguage. 2052 (0x0804) is
  // Chinese with sublanguage 2 and gets the simplified text; 1028 (0x0404) has sublanguage 1 and
  // gets the traditional text. 1033 (0x0409) falls through to English.
  switch (language & 0x3FF) {
    case LANG_CHINESE:
      return (language & 0xFC00) == 0x0400 ? L"歡迎使用 Lumeno。" : L"欢迎使用 Lumeno。";
    default:
      return L"Welcome to Lumeno.";
  }
}

}  // namespace

void RunBrowserHost(HINSTANCE instance, uint32_t language, DelegateLog* log, bool tour,
                    const bool* time_is_up) {
  // The host lives in this frame through the whole message loop, so its timers and current_ stay
  // valid until the function returns.
  BrowserHost host(instance, log);
  if (!host.Open(language)) return;
  // *time_is_up is read once here. If the time runs out while the box is up, the box and the main
  // window are both asked to close.
  if (tour && !*time_is_up) {
    // The box must not end the message loop on closing, because the loop still belongs to the main
    // window.
    MessageBoxLog box_delegate(log, /*ends_message_loop=*/false);
    std::shared_ptr<client_ui::ZorqMsgBoxDuiwnd> box = CreateMsgBoxDuiWnd(instance, &box_delegate);
    box->ShowModal(host.main_window(), L"Lumeno", TourText(language), 1);
  }
  // The main window may be gone already (the time was up during the tour).
  if (IsWindow(host.main_window())) RunDuiMessageLoop();
}
