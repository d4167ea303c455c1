// The proxy: an API library's handle on its service. It names the service
// class, holds the class reference and one instance, and carries the
// instance's state across a package exchange (Freeze before the old package
// is unloaded, Thaw after the new one is loaded).
//
// Call operations run under the read side of the package manager's lock,
// so calls of all threads run side by side and never overlap an exchange.
// Instance-level slots (see kSlotTable) also hold the proxy's own instance
// mutex: calls on one instance run one at a time. Without a bound class (or
// instance, for instance-level slots) they answer kNoObject / kNoObjectText.
// An exception raised by the service passes through to the caller with
// every lock released; the library shell (api/library_shell.h) turns it
// into kServiceFailure / kServiceFailureText.
#ifndef VEL_BASE_PROXY_BASE_OBJECT_H_
#define VEL_BASE_PROXY_BASE_OBJECT_H_

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "base/export.h"
#include "base/package_object.h"
#include "base/stream.h"
#include "base/vel_base_object.h"

namespace vel {

inline constexpr Integer kNoObject = -999;
inline constexpr const char kNoObjectText[] = "-999";
// A service operation failed with an exception (for example exhausted
// memory); the library shell caught it.
inline constexpr Integer kServiceFailure = -998;
inline constexpr const char kServiceFailureText[] = "-998";

// What the package manager keeps of a proxy in its proxy list: name, class,
// instance and frozen state. It belongs to the base package, so it can
// outlive the library that made the proxy: a library unloaded while an
// exchange runs hands its binding over, and the next exchange frees it.
// Class, object and frozen state change only under the write lock (or
// under the read lock while the binding is made or given up, before it is
// in the list or after it left it).
struct VEL_BASE_API TProxyBinding {
  TProxyBinding(const std::string& name, TVelPackageObject* manager);
  ~TProxyBinding();
  TProxyBinding(const TProxyBinding&) = delete;
  TProxyBinding& operator=(const TProxyBinding&) = delete;

  // Called only by Activate, under the write lock.
  void Freeze();
  void Thaw();
  // Called by a manager destroyed before the proxy: frees the instance
  // and forgets the manager.
  void Detach();

  const std::string name;
  TVelPackageObject* manager;
  const TVelBaseObjectClass* velclass = nullptr;
  std::unique_ptr<TVelBaseObject> object;
  std::unique_ptr<TMemoryStream> frozen_state;
  // Instance-level calls, one at a time; recursive so that a service may
  // call back into its own proxy.
  std::recursive_mutex instance_mutex;
  // Set when the proxy is gone; the next Activate frees the binding.
  std::atomic<bool> released{false};
};

class VEL_BASE_API TProxyBaseObject {
 public:
  // Binds to the class registered under `name` in `manager` (VelPackage()
  // when null), creates an instance and joins the proxy list, all under the
  // read lock, so that an exchange either sees the proxy bound or binds it
  // itself. An empty name makes a proxy that is never bound and never
  // enters the proxy list.
  explicit TProxyBaseObject(const std::string& name,
                            TVelPackageObject* manager = nullptr);
  // Frees the instance and leaves the proxy list (waits for an exchange
  // that runs).
  virtual ~TProxyBaseObject();
  TProxyBaseObject(const TProxyBaseObject&) = delete;
  TProxyBaseObject& operator=(const TProxyBaseObject&) = delete;

  const std::string& Name() const { return name_; }
  TVelPackageObject* Manager() const;
  bool HasClass() const;
  bool HasObject() const;

  // For a library that is being unloaded: gives the binding up without
  // waiting for the manager's lock. When an exchange runs, the binding is
  // handed to the manager, which frees it at its next exchange. Afterwards
  // the proxy answers kNoObject and its destructor waits for nothing.
  void ReleaseWithoutWaiting();

 protected:
  // Invokes slot S under the lock. `op` receives the class object for a
  // class-level slot and the instance for an instance-level slot.
  template <Slot S, typename R, typename Op>
  R Call(R no_object, Op&& op) {
    TProxyBinding* binding = binding_;
    if (binding == nullptr || binding->manager == nullptr) return no_object;
    ReadGuard guard(binding->manager);
    if constexpr (kSlotTable[S].level == SlotLevel::kClass) {
      if (binding->velclass == nullptr) return no_object;
      return op(*binding->velclass);
    } else {
      std::lock_guard<std::recursive_mutex> one_at_a_time(
          binding->instance_mutex);
      if (binding->object == nullptr) return no_object;
      return op(*binding->object);
    }
  }

  template <Slot S, typename Op>
  Integer CallInt(Op&& op) {
    return Call<S, Integer>(kNoObject, std::forward<Op>(op));
  }

  template <Slot S, typename Op>
  std::string CallString(Op&& op) {
    return Call<S, std::string>(kNoObjectText, std::forward<Op>(op));
  }

  // A procedure slot: does nothing without a bound instance or class.
  template <Slot S, typename Op>
  void CallProc(Op&& op) {
    Call<S, int>(0, [&](auto& target) {
      op(target);
      return 0;
    });
  }

 private:
  class ReadGuard {
   public:
    explicit ReadGuard(TVelPackageObject* manager) : manager_(manager) {
      manager_->ReadEnter();
    }
    ~ReadGuard() { manager_->ReadLeave(); }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

   private:
    TVelPackageObject* manager_;
  };

  const std::string name_;
  TProxyBinding* binding_ = nullptr;
};

}  // namespace vel

#endif  // VEL_BASE_PROXY_BASE_OBJECT_H_
