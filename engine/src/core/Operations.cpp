/*
 * Maps operation names to invokers, and reads loosely typed arguments as the type an invoker
 * wants. A table can be built on a base table, whose entries fill in the names it lacks. The As
 * functions convert between some of the types and otherwise return zero, false, an empty string or
 * null.
 */
#include "engine/core/Operations.h"

namespace engine {

OperationTable::OperationTable(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) Put(e.name, e.invoker);
}

OperationTable::OperationTable(const OperationTable& base, std::initializer_list<Entry> entries)
    : OperationTable(entries) {
  // Included after the table's own entries: try_emplace skips names already there, so they
  // override the base.
  Include(base);
}

OperationTable& OperationTable::Put(std::string name, Invoker invoker) {
  // Replaces an earlier invoker of the same name, so in a list with duplicates the last one wins.
  ops_[std::move(name)] = std::move(invoker);
  return *this;
}

OperationTable& OperationTable::Include(const OperationTable& base) {
  for (const auto& [name, invoker] : base.ops_) ops_.try_emplace(name, invoker);
  return *this;
}

const OperationTable::Invoker* OperationTable::Find(std::string_view name) const {
  auto it = ops_.find(name);
  return it == ops_.end() ? nullptr : &it->second;
}

int OperationTable::AsInt(const OpArg& a) {
  if (auto* v = std::get_if<int>(&a)) return *v;
  // Drops the fraction, towards zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  return 0;
}

float OperationTable::AsFloat(const OpArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* v = std::get_if<int>(&a)) return static_cast<float>(*v);
  return 0.0f;
}

bool OperationTable::AsBool(const OpArg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* v = std::get_if<int>(&a)) return *v != 0;
  return false;
}

std::string OperationTable::AsString(const OpArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return {};
}

GameObject* OperationTable::AsObject(const OpArg& a) {
  if (auto* o = std::get_if<GameObject*>(&a)) return *o;
  return nullptr;
}

}  // namespace engine
