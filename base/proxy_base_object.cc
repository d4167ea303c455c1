/*
 * Manages a proxy's binding through its life. The constructor looks up the class by name, creates
 * an instance and adds the binding to the manager's proxy list, all under the read lock; the
 * destructor frees the instance and leaves the list under the same lock. Freeze and Thaw carry an
 * instance's state through a memory stream across a package exchange, and Detach cuts a binding
 * off from its manager. ReleaseWithoutWaiting gives the binding up without blocking.
 */
#include "base/proxy_base_object.h"

namespace vel {

TProxyBinding::TProxyBinding(const std::string& proxy_name,
                             TVelPackageObject* proxy_manager)
    : name(proxy_name), manager(proxy_manager) {}

TProxyBinding::~TProxyBinding() = default;

void TProxyBinding::Freeze() {
  frozen_state = std::make_unique<TMemoryStream>();
  if (object != nullptr) {
    // Whatever happens while writing the state, the instance is freed: its
    // code is about to be unloaded.
    std::unique_ptr<TVelBaseObject> instance = std::move(object);
    instance->Freeze(*frozen_state);
  }
}

void TProxyBinding::Thaw() {
  // When the new package lacks the class, the state moved out below is dropped on return, so a
  // later rebind starts fresh.
  velclass = manager != nullptr ? manager->GetVelClassByName(name) : nullptr;
  std::unique_ptr<TMemoryStream> state = std::move(frozen_state);
  if (velclass != nullptr) {
    // Without a prior Freeze there is no stream; the class thaws from an empty one.
    if (state == nullptr) state = std::make_unique<TMemoryStream>();
    state->Seek(0);
    object = velclass->Thaw(*state);
  }
}

void TProxyBinding::Detach() {
  object.reset();
  velclass = nullptr;
  frozen_state.reset();
  manager = nullptr;
}

TProxyBaseObject::TProxyBaseObject(const std::string& name,
                                   TVelPackageObject* manager)
    : name_(name) {
  // binding_ stays null, so every call answers the no-object value and Manager() returns null.
  if (name_.empty()) return;
  if (manager == nullptr) manager = VelPackage();
  auto binding = std::make_unique<TProxyBinding>(name_, manager);
  manager->ReadEnter();
  try {
    binding->velclass = manager->GetVelClassByName(name_);
    if (binding->velclass != nullptr) {
      try {
        binding->object = binding->velclass->Create();
      } catch (...) {
        // A failing Create leaves the class bound but no instance, so instance-level slots answer
        // kNoObject.
        binding->object.reset();
      }
    }
    // Registering while still under the read lock keeps an exchange from slipping between lookup
    // and joining the list.
    manager->AddProxyObject(binding.get());
  } catch (...) {
    binding->object.reset();
    manager->ReadLeave();
    throw;
  }
  manager->ReadLeave();
  // Ownership passes to binding_ only after registration succeeded.
  binding_ = binding.release();
}

TProxyBaseObject::~TProxyBaseObject() {
  TProxyBinding* binding = binding_;
  if (binding == nullptr) return;
  TVelPackageObject* manager = binding->manager;
  // Detach cleared the manager: there is no list to leave and no lock to take.
  if (manager == nullptr) {
    delete binding;
    return;
  }
  manager->ReadEnter();
  binding->object.reset();
  manager->RemoveProxyObject(binding);
  manager->ReadLeave();
  delete binding;
}

TVelPackageObject* TProxyBaseObject::Manager() const {
  return binding_ != nullptr ? binding_->manager : nullptr;
}

bool TProxyBaseObject::HasClass() const {
  TProxyBinding* binding = binding_;
  if (binding == nullptr || binding->manager == nullptr) return false;
  ReadGuard guard(binding->manager);
  return binding->velclass != nullptr;
}

bool TProxyBaseObject::HasObject() const {
  TProxyBinding* binding = binding_;
  if (binding == nullptr || binding->manager == nullptr) return false;
  ReadGuard guard(binding->manager);
  return binding->object != nullptr;
}

void TProxyBaseObject::ReleaseWithoutWaiting() {
  TProxyBinding* binding = binding_;
  if (binding == nullptr) return;
  binding_ = nullptr;
  TVelPackageObject* manager = binding->manager;
  if (manager == nullptr) {
    delete binding;
    return;
  }
  // This fails while another thread holds the write lock; the binding then stays in the list,
  // undeleted.
  if (manager->TryReadEnter()) {
    binding->object.reset();
    manager->RemoveProxyObject(binding);
    manager->ReadLeave();
    delete binding;
    return;
  }
  // An exchange runs: it (or the next one) frees the binding.
  binding->released.store(true, std::memory_order_release);
}

}  // namespace vel
