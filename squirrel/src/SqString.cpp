// Interned byte strings: one object per distinct byte sequence, so equality is identity.
#include "squirrel/src/SqString.h"

#include "squirrel/src/SqState.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Squirrel {

namespace {

// The bytes of a string given in two pieces, one after the other.
struct CPieces {
    const char* m_a;
    SQInteger m_alen;
    const char* m_b;
    SQInteger m_blen;

    SQInteger Length() const { return m_alen + m_blen; }
    unsigned char At(SQInteger i) const {
        return static_cast<unsigned char>(i < m_alen ? m_a[i] : m_b[i - m_alen]);
    }
    bool Equals(const CSqString* s) const {
        return s->m_len == Length() && memcmp(s->m_val, m_a, m_alen) == 0 &&
               (m_blen == 0 || memcmp(s->m_val + m_alen, m_b, m_blen) == 0);
    }
};

// Short strings are hashed whole; long ones from about 32 bytes spread over them, ending with the last, and
// their length, so that growing a string piece by piece costs what the copying does.
SQHash HashPieces(const CPieces& p) {
    SQInteger len = p.Length();
    SQHash h = 2166136261u ^ static_cast<SQHash>(len);
    SQInteger step = (len >> 5) + 1;
    for (SQInteger i = len; i >= step; i -= step)
        h = (h ^ p.At(i - 1)) * 16777619u;
    return h;
}

} // namespace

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
    return AddJoined(s, len, nullptr, 0);
}

CSqString* CSqStringTable::AddJoined(const char* a, SQInteger alen, const char* b, SQInteger blen) {
    CPieces pieces{a, alen, b, blen};
    SQInteger len = pieces.Length();
    SQHash h = HashPieces(pieces);
    SQUnsignedInteger slot = h & (m_buckets.size() - 1);
    for (CSqString* p = m_buckets[slot]; p; p = p->m_next) {
        if (p->m_hash == h && pieces.Equals(p))
            return p;
    }
    void* mem = malloc(sizeof(CSqString) + len);
    if (!mem)
        throw std::bad_alloc();
    CSqString* str = new (mem) CSqString();
    str->m_leaf = true;
    memcpy(str->m_val, a, alen);
    if (blen > 0)
        memcpy(str->m_val + alen, b, blen);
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
