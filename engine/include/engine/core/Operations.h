#pragma once
// Named operations: what buttons, messages and deferred calls may name on a component.
// Each component type lists its own once, with no argument or one int, float, bool, string
// or object argument.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class Component;
class GameObject;

using OpArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;

class OperationTable {
 public:
  using Invoker = std::function<void(Component&, const OpArg&)>;

  // One named operation: built from a member function of any of the supported shapes.
  struct Entry {
    template <class T, class Fn>
    Entry(std::string operationName, Fn T::*fn) : name(std::move(operationName)), invoker(MakeInvoker<T>(fn)) {}
    std::string name;
    Invoker invoker;
  };

  OperationTable() = default;
  // A whole table in one expression, as each component lists its operations:
  //   static const engine::OperationTable table{{"Play", &Jukebox::Play}, {"SetVolume", &Jukebox::SetVolume}};
  OperationTable(std::initializer_list<Entry> entries);
  // A derived component's table: the base's operations, then its own (its own win on a name).
  OperationTable(const OperationTable& base, std::initializer_list<Entry> entries);
  OperationTable(const OperationTable&) = default;
  OperationTable(OperationTable&&) noexcept = default;
  OperationTable& operator=(const OperationTable&) = default;
  OperationTable& operator=(OperationTable&&) noexcept = default;

  // Adds one operation (the step-by-step form; prefer the one-expression constructor).
  template <class T, class Fn>
  OperationTable& Add(std::string name, Fn T::*fn) {
    return Put(std::move(name), MakeInvoker<T>(fn));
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
  template <class T, class Fn>
  static Invoker MakeInvoker(Fn T::*fn) {
    if constexpr (std::is_same_v<Fn, void()>) {
      return [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); };
    } else if constexpr (std::is_same_v<Fn, void(int)>) {
      return [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsInt(a)); };
    } else if constexpr (std::is_same_v<Fn, void(float)>) {
      return [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsFloat(a)); };
    } else if constexpr (std::is_same_v<Fn, void(bool)>) {
      return [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsBool(a)); };
    } else if constexpr (std::is_same_v<Fn, void(std::string)> || std::is_same_v<Fn, void(const std::string&)>) {
      return [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsString(a)); };
    } else if constexpr (std::is_same_v<Fn, void(GameObject*)>) {
      return [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsObject(a)); };
    } else {
      static_assert(sizeof(Fn) == 0,
                    "an operation takes no argument or one int, float, bool, string or GameObject* and returns void");
    }
  }
  OperationTable& Put(std::string name, Invoker invoker);
  std::map<std::string, Invoker, std::less<>> ops_;
};

}  // namespace engine
