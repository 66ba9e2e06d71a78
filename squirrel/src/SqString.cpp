// Interned byte strings: one object per distinct byte sequence, so equality is identity.
#include "squirrel/src/SqString.h"

#include "squirrel/src/SqState.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Squirrel {

SQHash HashBytes(const char* s, SQInteger len) {
    SQHash h = 2166136261u;
    for (SQInteger i = 0; i < len; ++i)
        h = (h ^ static_cast<unsigned char>(s[i])) * 16777619u;
    return h;
}

CSqString* CSqString::Create(CSqSharedState* ss, const char* s, SQInteger len) {
    if (len < 0)
        len = static_cast<SQInteger>(strlen(s));
    return ss->m_strings.Add(s, len);
}

void CSqString::Release() {
    m_owner->Remove(this);
    this->~CSqString();
    free(this);
}

CSqStringTable::CSqStringTable() {
    m_buckets.assign(256, nullptr);
}

CSqStringTable::~CSqStringTable() {
    for (CSqString* head : m_buckets) {
        while (head) {
            CSqString* next = head->m_next;
            head->~CSqString();
            free(head);
            head = next;
        }
    }
}

CSqString* CSqStringTable::Add(const char* s, SQInteger len) {
    SQHash h = HashBytes(s, len);
    SQUnsignedInteger slot = h & (m_buckets.size() - 1);
    for (CSqString* p = m_buckets[slot]; p; p = p->m_next) {
        if (p->m_len == len && p->m_hash == h && memcmp(p->m_val, s, len) == 0)
            return p;
    }
    void* mem = malloc(sizeof(CSqString) + len);
    if (!mem)
        throw std::bad_alloc();
    CSqString* str = new (mem) CSqString();
    str->m_leaf = true;
    memcpy(str->m_val, s, len);
    str->m_val[len] = 0;
    str->m_len = len;
    str->m_hash = h;
    str->m_owner = this;
    str->m_next = m_buckets[slot];
    m_buckets[slot] = str;
    if (++m_count > m_buckets.size())
        _Resize(m_buckets.size() * 2);
    return str;
}

void CSqStringTable::Remove(CSqString* s) {
    SQUnsignedInteger slot = s->m_hash & (m_buckets.size() - 1);
    CSqString** link = &m_buckets[slot];
    while (*link) {
        if (*link == s) {
            *link = s->m_next;
            --m_count;
            return;
        }
        link = &(*link)->m_next;
    }
}

void CSqStringTable::_Resize(SQUnsignedInteger size) {
    std::vector<CSqString*> buckets(size, nullptr);
    for (CSqString* head : m_buckets) {
        while (head) {
            CSqString* next = head->m_next;
            SQUnsignedInteger slot = head->m_hash & (size - 1);
            head->m_next = buckets[slot];
            buckets[slot] = head;
            head = next;
        }
    }
    m_buckets.swap(buckets);
}

} // namespace Squirrel
