// Arrays: a growable vector of values.
#pragma once

#include "squirrel/src/SqObject.h"

#include <vector>

namespace Squirrel {

class CSqArray final : public CSqCollectable {
public:
    // Sizes beyond this are refused rather than attempted (a script asking for them is broken).
    static const SQInteger kMaxSize = 1 << 26;

    CSqArray(CSqSharedState* ss, SQInteger size) : CSqCollectable(ss), m_values(size) {}
    ~CSqArray() override { Clear(); }
    static CSqArray* Create(CSqSharedState* ss, SQInteger size) { return new CSqArray(ss, size); }

    SQInteger Size() const { return static_cast<SQInteger>(m_values.size()); }
    void Traverse(Visitor visitor, void* ctx) override {
        for (SQObjectPtr& v : m_values)
            visitor(v, ctx);
    }
    void Clear() override {
        std::vector<SQObjectPtr> old;
        old.swap(m_values);
    }

    std::vector<SQObjectPtr> m_values;
};

} // namespace Squirrel
