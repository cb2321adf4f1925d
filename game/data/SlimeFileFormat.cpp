/*
 * Turns a root of slimes into one line of JSON and back. Writing builds the text by hand, record
 * by record, and passes only the strings through the JSON library. Reading works on parser events:
 * a key decides which value is due next, the value's event checks itself against that and stores
 * into the current record, and a closing bracket returns to the enclosing level. Every refusal,
 * the parser's own included, leaves as a SlimeFileError, so the caller gets either a complete root
 * or an exception.
 */
#include "game/data/SlimeFileFormat.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Escaped exactly as the JSON library writes strings; text that is not valid UTF-8 gets
// U+FFFD instead of failing the save.
void AppendString(std::string& out, const std::string& text) {
  out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes every field, defaults too. The keys must match the table in FieldOf letter for letter: a
// key spelled differently there would be skipped as unknown on reading, and its value lost without
// an error.
void AppendRecord(std::string& out, const UserSlimeData& s) {
  out += "{\"Id\":";
  out += std::to_string(s.Id);
  out += ",\"slimeName\":";
  AppendString(out, s.slimeName);
  out += ",\"colorCode\":";
  AppendString(out, s.colorCode);
  out += ",\"slimeType\":";
  out += std::to_string(static_cast<std::int32_t>(s.slimeType));
  out += ",\"slimeTexture\":";
  out += std::to_string(s.slimeTexture);
  out += ",\"decorationItem\":";
  out += std::to_string(s.decorationItem);
  out += s.userCreated ? ",\"userCreated\":true" : ",\"userCreated\":false";
  out += ",\"price\":";
  out += std::to_string(s.price);
  out += s.isLocked ? ",\"isLocked\":true}" : ",\"isLocked\":false}";
}

std::int32_t Int32From(std::int64_t v, std::string_view key) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    throw SlimeFileError(fmt::format("\"{}\" is out of the 32-bit range", key));
  }
  return static_cast<std::int32_t>(v);
}

// The order gives each field its bit in recordKeys_, from bit 0 for Id to bit 8 for IsLocked, so
// the enum must stay within the bits of an unsigned.
enum class Field { Id, SlimeName, ColorCode, SlimeType, SlimeTexture, DecorationItem, UserCreated, Price, IsLocked, Unknown };

Field FieldOf(std::string_view key) {
  static constexpr std::pair<std::string_view, Field> kFields[] = {
      {"Id", Field::Id},
      {"slimeName", Field::SlimeName},
      {"colorCode", Field::ColorCode},
      {"slimeType", Field::SlimeType},
      {"slimeTexture", Field::SlimeTexture},
      {"decorationItem", Field::DecorationItem},
      {"userCreated", Field::UserCreated},
      {"price", Field::Price},
      {"isLocked", Field::IsLocked},
  };
  for (const auto& [name, field] : kFields)
    if (name == key) return field;
  return Field::Unknown;
}

// Reads the file as a stream of parser events straight into records: no document tree, and
// every container is counted as it opens so the depth cap holds before anything is built.
class RootReader {
 public:
  using Int = Json::number_integer_t;
  using Unsigned = Json::number_unsigned_t;
  using Float = Json::number_float_t;

  UserSlimes root;

  RootReader() { root.UserCreatedSlimes.emplace(); }

  // Opens the root, the selected slime or a list entry, as next_ demands. New records start with
  // their construction values, which is how missing keys keep their defaults. Inside a skipped
  // value only the count of open containers changes.
  bool start_object(std::size_t) {
    Open();
    if (ignoring_ > 0) return ++ignoring_, true;
    switch (next_) {
      case Next::Root: place_ = Place::Root; break;
      case Next::Selected:
        root.SelectedSlime = std::make_shared<UserSlimeData>();
        record_ = root.SelectedSlime.get();
        place_ = Place::Selected;
        recordKeys_ = 0;
        break;
      case Next::ListEntry:
        // The raw pointer stays valid while the list grows, because the vector moves shared
        // pointers and not the records.
        record_ = root.UserCreatedSlimes->emplace_back(std::make_shared<UserSlimeData>()).get();
        place_ = Place::ListEntry;
        // Cleared for each record, or the second slime's "Id" would count as a repeat.
        recordKeys_ = 0;
        break;
      // The skipped container counts itself, so its own end brings the count back to 0, with
      // place_ still that of the enclosing object.
      case Next::Ignored: ignoring_ = 1; break;
      default: Mismatch();
    }
    return true;
  }

  bool end_object() {
    --depth_;
    if (ignoring_ > 0) return --ignoring_, true;
    if (place_ == Place::ListEntry) {
      place_ = Place::List;
      // The record's keys have changed next_, so it is set back for the next entry: in
      // [{"Id":1},7] the 7 is then refused as slime 1.
      next_ = Next::ListEntry;
    } else if (place_ == Place::Selected) {
      place_ = Place::Root;
    } else {
      place_ = Place::Done;
    }
    return true;
  }

  bool start_array(std::size_t) {
    Open();
    if (ignoring_ > 0) return ++ignoring_, true;
    if (next_ == Next::Ignored) {
      ignoring_ = 1;
    } else if (next_ == Next::List) {
      root.UserCreatedSlimes->clear();
      place_ = Place::List;
      next_ = Next::ListEntry;
    } else {
      Mismatch();
    }
    return true;
  }

  bool end_array() {
    --depth_;
    if (ignoring_ > 0) return --ignoring_, true;
    place_ = Place::Root;
    return true;
  }

  // A key the game reads may appear once in its object: a second copy would silently
  // replace the first (a whole list of slimes, for the root's), so such a file is refused.
  bool key(std::string& k) {
    if (ignoring_ > 0) return true;
    if (place_ == Place::Root) {
      next_ = k == "UserCreatedSlimes" ? Next::List : k == "SelectedSlime" ? Next::Selected : Next::Ignored;
      if (next_ != Next::Ignored) {
        const unsigned bit = next_ == Next::List ? 1u : 2u;
        if (rootKeys_ & bit) throw SlimeFileError(fmt::format("\"{}\" appears twice", k));
        rootKeys_ |= bit;
      }
    } else {
      field_ = FieldOf(k);
      fieldName_ = k;
      next_ = field_ == Field::Unknown ? Next::Ignored : Next::Field;
      if (next_ == Next::Field) {
        // Price is field 7, so its bit is 128; a second "price" in the same record finds it set.
        const unsigned bit = 1u << static_cast<unsigned>(field_);
        if (recordKeys_ & bit) {
          throw SlimeFileError(place_ == Place::Selected
                                   ? fmt::format("\"{}\" appears twice in \"SelectedSlime\"", k)
                                   : fmt::format("\"{}\" appears twice in slime {} of \"UserCreatedSlimes\"", k,
                                                 root.UserCreatedSlimes->size() - 1));
        }
        recordKeys_ |= bit;
      }
    }
    return true;
  }

  // A null where a list or record is due is refused by Scalar. While a value is skipped next_
  // stays Ignored, so a null inside it reaches neither branch.
  bool null() {
    if (Scalar() && (field_ == Field::SlimeName || field_ == Field::ColorCode)) {
      StringField() = std::string();
    } else if (next_ == Next::Field) {
      throw TypeError();
    }
    return true;
  }
  bool boolean(bool v) {
    if (!Scalar()) return true;
    if (field_ == Field::UserCreated) record_->userCreated = v;
    else if (field_ == Field::IsLocked) record_->isLocked = v;
    else throw TypeError();
    return true;
  }
  bool number_integer(Int v) {
    if (Scalar()) {
      CheckIntField();
      SetIntField(Int32From(v, fieldName_));
    }
    return true;
  }
  bool number_unsigned(Unsigned v) {
    if (!Scalar()) return true;
    // Checked before the cast, which would change a larger value: 2147483647 is stored, 2147483648
    // is refused.
    if (v > static_cast<Unsigned>(std::numeric_limits<std::int32_t>::max())) {
      CheckIntField();  // a type error first, if it is one
      throw SlimeFileError(fmt::format("\"{}\" is out of the 32-bit range", fieldName_));
    }
    SetIntField(static_cast<std::int32_t>(v));
    return true;
  }
  // Refuses 1.0 as well as 1.5. Integers too big for 64 bits also arrive here, so they are
  // reported as not an integer rather than out of range.
  bool number_float(Float, const std::string&) {
    if (Scalar()) {
      CheckIntField();
      throw SlimeFileError(fmt::format("\"{}\" is not an integer", fieldName_));
    }
    return true;
  }
  bool string(std::string& v) {
    // StringField throws for a field that is not text, so a quoted "5" for "price" is refused, not
    // converted.
    if (Scalar()) StringField() = std::move(v);
    return true;
  }
  bool binary(Json::binary_t&) { throw SlimeFileError("binary data"); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    throw SlimeFileError(fmt::format("not valid JSON: {}", e.what()));
  }

 private:
  enum class Next { Root, List, Selected, ListEntry, Field, Ignored };
  enum class Place { Start, Root, List, ListEntry, Selected, Done };

  // Counts skipped containers too. The root is level 1, so level 64 still opens and level 65
  // throws.
  void Open() {
    if (++depth_ > kSlimeFileMaxDepth) throw SlimeFileError(fmt::format("nested deeper than {} levels", kSlimeFileMaxDepth));
  }

  // True when a scalar is a field's value; false when it is ignored. Throws where a
  // container was due.
  bool Scalar() {
    if (ignoring_ > 0 || next_ == Next::Ignored) return false;
    if (next_ == Next::Field) return true;
    Mismatch();
  }

  [[noreturn]] void Mismatch() const {
    switch (next_) {
      case Next::Root: throw SlimeFileError("the root is not an object");
      case Next::List: throw SlimeFileError("\"UserCreatedSlimes\" is not a list");
      case Next::Selected: throw SlimeFileError("\"SelectedSlime\" is not a record object");
      case Next::ListEntry:
        // The entry has not been added yet, so the list's size is its index, counted from 0.
        throw SlimeFileError(fmt::format("slime {} of \"UserCreatedSlimes\" is not a record object", root.UserCreatedSlimes->size()));
      default: throw TypeError();
    }
  }

  SlimeFileError TypeError() const {
    switch (field_) {
      case Field::SlimeName:
      case Field::ColorCode: return SlimeFileError(fmt::format("\"{}\" is not a string", fieldName_));
      case Field::UserCreated:
      case Field::IsLocked: return SlimeFileError(fmt::format("\"{}\" is not true or false", fieldName_));
      default: return SlimeFileError(fmt::format("\"{}\" is not an integer", fieldName_));
    }
  }

  // Throws unless the current field holds an integer.
  void CheckIntField() const {
    switch (field_) {
      case Field::Id:
      case Field::SlimeType:
      case Field::SlimeTexture:
      case Field::DecorationItem:
      case Field::Price: return;
      default: throw TypeError();
    }
  }

  void SetIntField(std::int32_t v) {
    CheckIntField();
    switch (field_) {
      case Field::Id: record_->Id = v; break;
      // No range check: a number outside the twelve kinds is kept and written back unchanged.
      case Field::SlimeType: record_->slimeType = static_cast<SlimeType>(v); break;
      case Field::SlimeTexture: record_->slimeTexture = v; break;
      case Field::DecorationItem: record_->decorationItem = v; break;
      case Field::Price: record_->price = v; break;
      default: break;
    }
  }

  std::string& StringField() {
    if (field_ == Field::SlimeName) return record_->slimeName;
    if (field_ == Field::ColorCode) return record_->colorCode;
    throw TypeError();
  }

  Next next_ = Next::Root;
  Place place_ = Place::Start;
  Field field_ = Field::Unknown;
  std::string fieldName_;
  // Points into root, which owns the record; set when a record opens, before a field value can
  // arrive.
  UserSlimeData* record_ = nullptr;
  int depth_ = 0;
  int ignoring_ = 0;  // containers open inside a value that is skipped
  unsigned rootKeys_ = 0;    // the root's keys met so far
  unsigned recordKeys_ = 0;  // the fields of the record being read met so far
};

}  // namespace

std::string WriteSlimeFile(const UserSlimes& root) {
  std::string out = "{\"UserCreatedSlimes\":[";
  if (root.UserCreatedSlimes) {
    // An estimate to save reallocations, not a limit: 10 slimes reserve 1824 bytes, and longer
    // names still fit.
    out.reserve(64 + root.UserCreatedSlimes->size() * 176);
    bool first = true;
    for (const auto& s : *root.UserCreatedSlimes) {
      if (!first) out += ',';
      first = false;
      AppendRecord(out, s ? *s : UserSlimeData{});
    }
  }
  out += "],\"SelectedSlime\":";
  // Always written, so a root saved without a selected slime reads back with a default one.
  AppendRecord(out, root.SelectedSlime ? *root.SelectedSlime : UserSlimeData{});
  out += '}';
  return out;
}

UserSlimes ReadSlimeFile(std::string_view text) {
  // Dropped before the next check, so a file holding the mark alone counts as empty.
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw SlimeFileError("the file is empty");
  RootReader reader;
  // The result needs no check, as every failure throws; text after the root object is a failure
  // too.
  Json::sax_parse(text.begin(), text.end(), &reader);
  return std::move(reader.root);
}
