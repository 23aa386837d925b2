#pragma once
// Table-driven checks of option objects: each property with a change away
// from its default, a comparison, and the file version it appears from.

#include "tests/support/core/FilerBlock.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

template <class T> struct OptionCase {
    const char* name;
    const char* from; // first file version holding the value; nullptr: every version
    std::function<void(T&)> change;
    std::function<bool(const T&, const T&)> same;
};

#define OPTION_BOOL(T, Name, From) \
    OptionCase<T>{#Name, From, [](T& o) { o.Set##Name(!o.Name()); }, \
                  [](const T& a, const T& b) { return a.Name() == b.Name(); }}
#define OPTION_VALUE(T, Name, From, Value) \
    OptionCase<T>{#Name, From, [](T& o) { o.Set##Name(Value); }, \
                  [](const T& a, const T& b) { return a.Name() == b.Name(); }}

// Every value changed from its default.
template <class T> void ChangeAll(T& object, const std::vector<OptionCase<T>>& cases)
{
    for (const auto& c : cases)
        c.change(object);
}

// Writes a block with every value changed in the given file version and reads
// it into a new object: values of that version are read, the others keep
// their defaults.
template <class T> void ExpectVersionGates(const std::vector<OptionCase<T>>& cases, const std::vector<const char*>& versions)
{
    for (const char* version : versions) {
        SCOPED_TRACE(std::string("version ") + version);
        T source;
        ChangeAll(source, cases);
        T target;
        WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver(version)); },
                      [&](TQXReader& r) { target.LoadFromStream(r, Ver(version)); });
        const T fresh;
        for (const auto& c : cases) {
            const bool present = c.from == nullptr || Ver(version) >= Ver(c.from);
            if (present)
                EXPECT_TRUE(c.same(target, source)) << c.name << " was not read";
            else
                EXPECT_TRUE(c.same(target, fresh)) << c.name << " should keep its default";
        }
    }
}

// Each property changes from its default; a setter with the same value and
// an Assign of an unchanged copy mark nothing; Assign of a changed copy marks
// the target and copies the value.
template <class T> void ExpectModifiedRules(const std::vector<OptionCase<T>>& cases)
{
    {
        T target;
        const T copy;
        target.Assign(copy);
        EXPECT_FALSE(target.IsModified()) << "unchanged copy";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        T fresh;
        T changed;
        c.change(changed);
        EXPECT_TRUE(changed.IsModified());
        EXPECT_FALSE(c.same(changed, fresh)) << "the change must differ from the default";
        T target;
        target.Assign(changed);
        EXPECT_TRUE(target.IsModified());
        EXPECT_TRUE(c.same(target, changed));
        target.SetModified(false);
        target.Assign(changed);
        EXPECT_FALSE(target.IsModified()) << "assigning the same values again";
    }
}

// One value of a block at its place in the file: how the filer format holds
// it, and what the object holds for it.
template <class T> struct StoredValue {
    enum Kind { Boolean, Integer, String, Picture } kind;
    const char* name;
    std::function<QVariant(const T&)> value;
};

#define STORED(Kind, T, Name) \
    StoredValue<T>{StoredValue<T>::Kind, #Name, [](const T& o) { return QVariant(o.Name()); }}

// A picture as kind and bytes; no picture is an empty value.
inline QVariant PictureValue(const TGraphic* graphic)
{
    if (!graphic)
        return QVariant();
    return QVariant(QByteArray::number(int(graphic->GetKind())) + ':' + graphic->Data());
}

// The block written as version 3.1 holds exactly the values of `layout`, in
// that order: for a new object, and for a new object with one case applied.
// A new object catches two values of different defaults in each other's place;
// a single change catches those of equal defaults.
template <class T>
void ExpectLayout(const std::vector<OptionCase<T>>& cases, const std::vector<StoredValue<T>>& layout)
{
    std::vector<std::pair<const char*, std::function<void(T&)>>> objects{{"new object", [](T&) {}}};
    for (const auto& c : cases)
        objects.emplace_back(c.name, c.change);
    for (const auto& [what, change] : objects) {
        SCOPED_TRACE(what);
        const auto object = std::make_unique<T>();
        change(*object);
        WriteThenRead([&](TQXWriter& w) { object->SaveToStream(w, Ver("3.1")); },
                      [&](TQXReader& r) {
                          int place = 0;
                          for (const auto& stored : layout) {
                              ++place;
                              QVariant read;
                              switch (stored.kind) {
                              case StoredValue<T>::Boolean: read = r.ReadBoolean(); break;
                              case StoredValue<T>::Integer: read = r.ReadInteger(); break;
                              case StoredValue<T>::String: read = r.ReadString(); break;
                              case StoredValue<T>::Picture: read = PictureValue(r.ReadGraphic().get()); break;
                              }
                              EXPECT_EQ(read, stored.value(*object)) << "value " << place << " " << stored.name;
                          }
                      });
    }
}
