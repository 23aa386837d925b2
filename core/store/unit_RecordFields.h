#pragma once
// Plain stored properties of the record classes: a getter Name(), a setter
// SetName(value) and the field fName with its default. Leaves the access at
// private.

#define ZQ_RECORD_FIELD(Type, Name, Default)                     \
public:                                                          \
    Type Name() const { return f##Name; }                        \
    void Set##Name(const Type& value) { f##Name = value; }       \
                                                                 \
private:                                                         \
    Type f##Name = Default;
