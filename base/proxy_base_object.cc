#include "base/proxy_base_object.h"

namespace vel {

TProxyBaseObject::TProxyBaseObject(const std::string& name,
                                   TVelPackageObject* manager)
    : name_(name) {
  if (name_.empty()) return;
  manager_ = manager != nullptr ? manager : VelPackage();
  ReloadVMT();
  if (class_ != nullptr) {
    try {
      object_ = class_->Create();
    } catch (...) {
      object_.reset();
    }
  }
  manager_->AddProxyObject(this);
}

TProxyBaseObject::~TProxyBaseObject() {
  if (name_.empty() || manager_ == nullptr) return;
  manager_->ReadEnter();
  object_.reset();
  manager_->ReadLeave();
  manager_->RemoveProxyObject(this);
}

void TProxyBaseObject::ReloadVMT() {
  class_ = manager_ != nullptr ? manager_->GetVelClassByName(name_) : nullptr;
}

void TProxyBaseObject::DetachFromManager() {
  object_.reset();
  class_ = nullptr;
  frozen_state_.reset();
  manager_ = nullptr;
}

void TProxyBaseObject::Freeze() {
  if (name_.empty()) return;
  frozen_state_ = std::make_unique<TMemoryStream>();
  if (object_ != nullptr) {
    // Whatever happens while writing the state, the instance is freed: its
    // code is about to be unloaded.
    std::unique_ptr<TVelBaseObject> object = std::move(object_);
    object->Freeze(*frozen_state_);
  }
}

void TProxyBaseObject::Thaw() {
  if (name_.empty()) return;
  ReloadVMT();
  std::unique_ptr<TMemoryStream> state = std::move(frozen_state_);
  if (class_ != nullptr) {
    if (state == nullptr) state = std::make_unique<TMemoryStream>();
    state->Seek(0);
    object_ = class_->Thaw(*state);
  }
}

}  // namespace vel
