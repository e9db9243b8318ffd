#pragma once
// A small owner of one COM reference, so that every early return releases what it took.

#include <windows.h>

#include <unknwn.h>

#include <utility>

namespace win {

template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  // Takes a reference of its own on `object` (which may be null).
  explicit ComPtr(T* object) noexcept : object_(object) {
    if (object_) object_->AddRef();
  }
  ComPtr(const ComPtr& other) noexcept : ComPtr(other.object_) {}
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  T* get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  void Reset() noexcept {
    if (T* old = std::exchange(object_, nullptr)) old->Release();
  }

  // Releases what is held and hands out the slot for a call that returns a new reference.
  T** Receive() noexcept {
    Reset();
    return &object_;
  }
  void** ReceiveVoid() noexcept { return reinterpret_cast<void**>(Receive()); }

  // Gives the held reference away (for an out-parameter) and holds nothing.
  T* Detach() noexcept { return std::exchange(object_, nullptr); }

 private:
  T* object_ = nullptr;
};

}  // namespace win
