// Compiled functions, closures and generators: what each holds and how the collector sees it.
#include "squirrel/src/SqFunction.h"

namespace Squirrel {

SQInteger CSqFunctionProto::LineAt(SQInteger pc) const {
    if (m_lines.empty())
        return 0;
    if (pc < 0)
        pc = 0;
    if (pc >= static_cast<SQInteger>(m_lines.size()))
        pc = static_cast<SQInteger>(m_lines.size()) - 1;
    return m_lines[pc];
}

CSqClosure::CSqClosure(CSqSharedState* ss, CSqFunctionProto* proto)
    : CSqCollectable(ss), m_proto(OT_FUNCPROTO, proto) {}

void CSqClosure::Traverse(Visitor visitor, void* ctx) {
    for (SQObjectPtr& o : m_outers)
        visitor(o, ctx);
    for (SQObjectPtr& o : m_defaults)
        visitor(o, ctx);
    visitor(m_env, ctx);
}

void CSqClosure::Clear() {
    std::vector<SQObjectPtr> old, defaults;
    old.swap(m_outers);
    defaults.swap(m_defaults);
    m_env.Null();
}

CSqClosure* CSqClosure::Clone() const {
    CSqClosure* c = new CSqClosure(m_ss, _funcproto(m_proto));
    c->m_outers = m_outers;
    c->m_defaults = m_defaults;
    c->m_env = m_env;
    return c;
}

void CSqNativeClosure::Traverse(Visitor visitor, void* ctx) {
    for (SQObjectPtr& o : m_outers)
        visitor(o, ctx);
    visitor(m_env, ctx);
}

void CSqNativeClosure::Clear() {
    std::vector<SQObjectPtr> old;
    old.swap(m_outers);
    m_env.Null();
}

CSqNativeClosure* CSqNativeClosure::Clone() const {
    CSqNativeClosure* c = new CSqNativeClosure(m_ss, m_function);
    c->m_outers = m_outers;
    c->m_typeCheck = m_typeCheck;
    c->m_nparamsCheck = m_nparamsCheck;
    c->m_name = m_name;
    c->m_env = m_env;
    return c;
}

void CSqGenerator::Traverse(Visitor visitor, void* ctx) {
    visitor(m_closure, ctx);
    for (SQObjectPtr& o : m_stack)
        visitor(o, ctx);
    for (SQObjectPtr& o : m_vargs)
        visitor(o, ctx);
}

void CSqGenerator::Clear() {
    std::vector<SQObjectPtr> stack, vargs;
    stack.swap(m_stack);
    vargs.swap(m_vargs);
    m_closure.Null();
    m_state = Dead;
}

} // namespace Squirrel
