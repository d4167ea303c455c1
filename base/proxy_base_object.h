// The proxy: an API library's handle on its service. It names the service
// class, holds the class reference and one instance, and carries the
// instance's state across a package exchange (Freeze before the old package
// is unloaded, Thaw after the new one is loaded).
//
// Call operations run under the package manager's lock. Without a bound
// class (or instance, for instance-level slots) they answer kNoObject /
// kNoObjectText; an exception raised by the service answers
// kServiceFailure / kServiceFailureText. Nothing is thrown to the caller.
#ifndef VEL_BASE_PROXY_BASE_OBJECT_H_
#define VEL_BASE_PROXY_BASE_OBJECT_H_

#include <memory>
#include <string>

#include "base/export.h"
#include "base/package_object.h"
#include "base/stream.h"
#include "base/vel_base_object.h"

namespace vel {

inline constexpr Integer kNoObject = -999;
inline constexpr const char kNoObjectText[] = "-999";
// A service operation failed with an exception (for example exhausted
// memory); the exception was caught at the proxy.
inline constexpr Integer kServiceFailure = -998;
inline constexpr const char kServiceFailureText[] = "-998";

class VEL_BASE_API TProxyBaseObject {
 public:
  // Binds to the class registered under `name` in `manager` (VelPackage()
  // when null) and creates an instance. An empty name makes a proxy that is
  // never bound and never enters the proxy list.
  explicit TProxyBaseObject(const std::string& name,
                            TVelPackageObject* manager = nullptr);
  // Frees the instance and leaves the proxy list.
  virtual ~TProxyBaseObject();
  TProxyBaseObject(const TProxyBaseObject&) = delete;
  TProxyBaseObject& operator=(const TProxyBaseObject&) = delete;

  const std::string& Name() const { return name_; }
  TVelPackageObject* Manager() const { return manager_; }
  bool HasClass() const { return class_ != nullptr; }
  bool HasObject() const { return object_ != nullptr; }

  // Looks the class up again by name.
  void ReloadVMT();
  // Called by a manager that is destroyed before its proxies: frees the
  // instance and forgets the manager; later calls answer kNoObject.
  void DetachFromManager();
  // Called only by Activate, under the write lock.
  void Freeze();
  void Thaw();

 protected:
  // Invokes slot S under the lock. `op` receives the class object for a
  // class-level slot and the instance for an instance-level slot.
  template <Slot S, typename R, typename Op>
  R Call(R no_object, R failure, Op&& op) {
    if (manager_ == nullptr) return no_object;
    LockGuard guard(manager_);
    try {
      if constexpr (kSlotTable[S].level == SlotLevel::kClass) {
        if (class_ == nullptr) return no_object;
        return op(*class_);
      } else {
        if (object_ == nullptr) return no_object;
        return op(*object_);
      }
    } catch (...) {
      return failure;
    }
  }

  template <Slot S, typename Op>
  Integer CallInt(Op&& op) {
    return Call<S, Integer>(kNoObject, kServiceFailure, std::forward<Op>(op));
  }

  template <Slot S, typename Op>
  std::string CallString(Op&& op) {
    return Call<S, std::string>(kNoObjectText, kServiceFailureText,
                                std::forward<Op>(op));
  }

  // A procedure slot: does nothing without a bound instance or class.
  template <Slot S, typename Op>
  void CallProc(Op&& op) {
    Call<S, int>(0, 0, [&](auto& target) {
      op(target);
      return 0;
    });
  }

 private:
  class LockGuard {
   public:
    explicit LockGuard(TVelPackageObject* manager) : manager_(manager) {
      manager_->ReadEnter();
    }
    ~LockGuard() { manager_->ReadLeave(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

   private:
    TVelPackageObject* manager_;
  };

  std::string name_;
  TVelPackageObject* manager_ = nullptr;
  std::unique_ptr<TMemoryStream> frozen_state_;
  const TVelBaseObjectClass* class_ = nullptr;
  std::unique_ptr<TVelBaseObject> object_;
};

}  // namespace vel

#endif  // VEL_BASE_PROXY_BASE_OBJECT_H_
