#include "game/data/SlimeFileFormat.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

OrderedJson RecordToJson(const UserSlimeData& s) {
  OrderedJson o = OrderedJson::object();
  o["Id"] = s.Id;
  o["slimeName"] = s.slimeName;
  o["colorCode"] = s.colorCode;
  o["slimeType"] = static_cast<std::int32_t>(s.slimeType);
  o["slimeTexture"] = s.slimeTexture;
  o["decorationItem"] = s.decorationItem;
  o["userCreated"] = s.userCreated;
  o["price"] = s.price;
  o["isLocked"] = s.isLocked;
  return o;
}

std::int32_t ReadInt(const Json& v, std::string_view key) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return static_cast<std::int32_t>(u);
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(i);
    }
  } else {
    throw SlimeFileError(fmt::format("\"{}\" is not an integer", key));
  }
  throw SlimeFileError(fmt::format("\"{}\" is out of the 32-bit range", key));
}

bool ReadBool(const Json& v, std::string_view key) {
  if (!v.is_boolean()) throw SlimeFileError(fmt::format("\"{}\" is not true or false", key));
  return v.get<bool>();
}

std::string ReadString(const Json& v, std::string_view key) {
  if (v.is_null()) return {};
  if (!v.is_string()) throw SlimeFileError(fmt::format("\"{}\" is not a string", key));
  return v.get<std::string>();
}

std::shared_ptr<UserSlimeData> ReadRecord(const Json& o, std::string_view where) {
  if (!o.is_object()) throw SlimeFileError(fmt::format("{} is not a record object", where));
  auto s = std::make_shared<UserSlimeData>();
  for (const auto& [key, v] : o.items()) {
    if (key == "Id") s->Id = ReadInt(v, key);
    else if (key == "slimeName") s->slimeName = ReadString(v, key);
    else if (key == "colorCode") s->colorCode = ReadString(v, key);
    else if (key == "slimeType") s->slimeType = static_cast<SlimeType>(ReadInt(v, key));
    else if (key == "slimeTexture") s->slimeTexture = ReadInt(v, key);
    else if (key == "decorationItem") s->decorationItem = ReadInt(v, key);
    else if (key == "userCreated") s->userCreated = ReadBool(v, key);
    else if (key == "price") s->price = ReadInt(v, key);
    else if (key == "isLocked") s->isLocked = ReadBool(v, key);
  }
  return s;
}

}  // namespace

std::string WriteSlimeFile(const UserSlimes& root) {
  OrderedJson list = OrderedJson::array();
  if (root.UserCreatedSlimes) {
    for (const auto& s : *root.UserCreatedSlimes) list.push_back(RecordToJson(s ? *s : UserSlimeData{}));
  }
  OrderedJson out = OrderedJson::object();
  out["UserCreatedSlimes"] = std::move(list);
  out["SelectedSlime"] = RecordToJson(root.SelectedSlime ? *root.SelectedSlime : UserSlimeData{});
  return out.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

UserSlimes ReadSlimeFile(std::string_view text) {
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw SlimeFileError("the file is empty");

  // The callback sees every container as it opens, before anything below it is built.
  const Json::parser_callback_t capDepth = [](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kSlimeFileMaxDepth) {
      throw SlimeFileError(fmt::format("nested deeper than {} levels", kSlimeFileMaxDepth));
    }
    return true;
  };

  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end(), capDepth);
  } catch (const Json::exception& e) {
    throw SlimeFileError(fmt::format("not valid JSON: {}", e.what()));
  }
  if (!doc.is_object()) throw SlimeFileError("the root is not an object");

  UserSlimes root;
  root.UserCreatedSlimes.emplace();
  for (const auto& [key, v] : doc.items()) {
    if (key == "UserCreatedSlimes") {
      if (!v.is_array()) throw SlimeFileError("\"UserCreatedSlimes\" is not a list");
      root.UserCreatedSlimes->reserve(v.size());
      std::size_t i = 0;
      for (const auto& entry : v) {
        root.UserCreatedSlimes->push_back(ReadRecord(entry, fmt::format("slime {} of \"UserCreatedSlimes\"", i)));
        ++i;
      }
    } else if (key == "SelectedSlime") {
      root.SelectedSlime = ReadRecord(v, "\"SelectedSlime\"");
    }
  }
  return root;
}
