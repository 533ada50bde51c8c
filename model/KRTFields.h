#pragma once
// One field list per class drives its members, locked accessors, defaults and
// copies, so the field order stays visible in one place.
//
//   #define KRT_VLAN_FIELDS(X)
//     X(uint8_t, active, Active, 0)
//     X(uint16_t, vlanId, VlanId, 0)
//
//   class KRTVLANSimParams : public KRTDefClass {
//    public:
//     KRT_VLAN_FIELDS(KRT_FIELD_ACCESSORS)
//    private:
//     KRT_VLAN_FIELDS(KRT_FIELD_MEMBER)
//   };
//
// Copy construction and Assign use KRT_FIELD_COPY inside the destination,
// with `source` naming the other object: each read takes the source's lock on
// its own, as the locking rules ask.
//
// A class whose fields are copied as one value (KRTUnitGroup's settings) has a
// plain struct of the same list made with KRT_FIELD_MEMBER, and moves the
// fields between the two with KRT_FIELD_TO_SETTINGS and
// KRT_FIELD_FROM_SETTINGS inside the object, the struct named `settings`,
// under the object's lock.
#include "model/KRTDefClass.h"

#define KRT_FIELD_MEMBER(type, name, Name, init) type name = init;

#define KRT_FIELD_ACCESSORS(type, name, Name, init) \
  type Get##Name() const {                          \
    KRTLock hold(this);                             \
    return name;                                    \
  }                                                 \
  void Set##Name(type value) {                      \
    KRTLock hold(this);                             \
    name = value;                                   \
  }

#define KRT_FIELD_COPY(type, name, Name, init) name = source.Get##Name();

#define KRT_FIELD_TO_SETTINGS(type, name, Name, init) settings.name = name;

#define KRT_FIELD_FROM_SETTINGS(type, name, Name, init) name = settings.name;
