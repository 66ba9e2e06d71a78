// Interned byte strings and the table that interns them.
#pragma once

#include "squirrel/src/SqObject.h"

#include <vector>

namespace Squirrel {

class CSqStringTable;

class CSqString final : public CSqRefCounted {
public:
    static CSqString* Create(CSqSharedState* ss, const char* s, SQInteger len = -1);
    void Release() override;

    CSqStringTable* m_owner;
    CSqString* m_next;
    SQInteger m_len;
    SQHash m_hash;
    char m_val[1];
};

// Byte order, the shorter first when one begins the other: -1, 0 or 1.
inline SQInteger CompareStrings(const CSqString* x, const CSqString* y) {
    SQInteger n = x->m_len < y->m_len ? x->m_len : y->m_len;
    int c = __builtin_memcmp(x->m_val, y->m_val, static_cast<size_t>(n));
    if (c == 0)
        return x->m_len < y->m_len ? -1 : x->m_len > y->m_len ? 1 : 0;
    return c < 0 ? -1 : 1;
}

class CSqStringTable {
public:
    CSqStringTable();
    ~CSqStringTable();
    // The one string with these bytes, made when there is none yet.
    CSqString* Add(const char* s, SQInteger len);
    // As Add, for the bytes of a followed by those of b, without joining them anywhere first.
    CSqString* AddJoined(const char* a, SQInteger alen, const char* b, SQInteger blen);
    void Remove(CSqString* s);

private:
    void _Resize(SQUnsignedInteger size);

    std::vector<CSqString*> m_buckets;
    SQUnsignedInteger m_count = 0;
};

} // namespace Squirrel
