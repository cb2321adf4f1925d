#pragma once
// Named operations: what buttons, messages and deferred calls may name on a component.
// Each component type lists its own once, with no argument or one int, float, bool, string
// or object argument.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Component;
class GameObject;

using OpArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;

class OperationTable {
 public:
  using Invoker = std::function<void(Component&, const OpArg&)>;

  template <class T>
  OperationTable& Add(std::string name, void (T::*fn)()) {
    return Put(std::move(name), [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class T>
  OperationTable& Add(std::string name, void (T::*fn)(int)) {
    return Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsInt(a)); });
  }
  template <class T>
  OperationTable& Add(std::string name, void (T::*fn)(float)) {
    return Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsFloat(a)); });
  }
  template <class T>
  OperationTable& Add(std::string name, void (T::*fn)(bool)) {
    return Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsBool(a)); });
  }
  template <class T>
  OperationTable& Add(std::string name, void (T::*fn)(std::string)) {
    return Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsString(a)); });
  }
  template <class T>
  OperationTable& Add(std::string name, void (T::*fn)(const std::string&)) {
    return Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsString(a)); });
  }
  template <class T>
  OperationTable& Add(std::string name, void (T::*fn)(GameObject*)) {
    return Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsObject(a)); });
  }
  // Inherits another type's table (a base component's operations).
  OperationTable& Include(const OperationTable& base);

  const Invoker* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  // Argument conversions: a missing or mismatched argument gives the type's zero value.
  static int AsInt(const OpArg& a);
  static float AsFloat(const OpArg& a);
  static bool AsBool(const OpArg& a);
  static std::string AsString(const OpArg& a);
  static GameObject* AsObject(const OpArg& a);

 private:
  OperationTable& Put(std::string name, Invoker invoker);
  std::map<std::string, Invoker, std::less<>> ops_;
};

}  // namespace engine
