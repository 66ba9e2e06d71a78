// The row operations of shader chains, written once as plain loops over a fixed kMaxSpan pixels that the
// compiler turns into vector code for the file's instructions. Include it only inside the anonymous
// namespace of a file that builds one set (and, for AVX2, inside its target region), after ShaderChain.h
// and ShaderMath.h: each set keeps its own copy, and no other code can link to one.

template <Opcode Op>
void OperateRows(float* __restrict out, const float* a, const float* b, const float* c) {
    for (int i = 0; i < kMaxSpan; ++i) {
        out[i] = OperateComponent(Op, a[i], b[i], c[i]);
    }
}

template <SourceModifier Modifier>
void ModifyRows(float* __restrict out, const float* in) {
    for (int i = 0; i < kMaxSpan; ++i) {
        out[i] = ModifySource(in[i], Modifier);
    }
}

void DotRows(float* __restrict out, const float* const* a, const float* const* b, int n) {
    for (int i = 0; i < kMaxSpan; ++i) {
        out[i] = 0.0f;
    }
    for (int c = 0; c < n; ++c) {
        const float* __restrict x = a[c];
        const float* __restrict y = b[c];
        for (int i = 0; i < kMaxSpan; ++i) {
            out[i] += x[i] * y[i];
        }
    }
}

void FinishRows(float* __restrict out, const float* in, float factor, bool saturate, bool hold) {
    for (int i = 0; i < kMaxSpan; ++i) {
        const float v = in[i] * factor;
        const float saturated = saturate ? Clamp(v, 0.0f, 1.0f) : v;
        out[i] = hold ? HoldPixelValue(saturated) : saturated;
    }
}

void ChannelRows(float* const* rows, const std::uint32_t* argb) {
    static constexpr int kShifts[4] = {16, 8, 0, 24};
    for (int c = 0; c < 4; ++c) {
        float* __restrict row = rows[c];
        for (int i = 0; i < kMaxSpan; ++i) {
            row[i] = ChannelValue((argb[i] >> kShifts[c]) & 255);
        }
    }
}

void PackRows(std::uint32_t* argb, const float* const* rows, int count) {
    const float *r = rows[0], *g = rows[1], *b = rows[2], *a = rows[3];
    std::uint32_t packed[kMaxSpan];
    for (int i = 0; i < kMaxSpan; ++i) {
        packed[i] =
            (ChannelOf(a[i]) << 24) | (ChannelOf(r[i]) << 16) | (ChannelOf(g[i]) << 8) | ChannelOf(b[i]);
    }
    std::copy(packed, packed + count, argb);
}

void FillRow(float* __restrict out, float value) {
    for (int i = 0; i < kMaxSpan; ++i) {
        out[i] = value;
    }
}

// A table of the operations above: made while compiling, so no instruction of the set runs to make it.
constexpr ChainOps MakeChainOps() {
    ChainOps ops{};
    ops.operate[static_cast<std::size_t>(Opcode::Add)] = OperateRows<Opcode::Add>;
    ops.operate[static_cast<std::size_t>(Opcode::Sub)] = OperateRows<Opcode::Sub>;
    ops.operate[static_cast<std::size_t>(Opcode::Mul)] = OperateRows<Opcode::Mul>;
    ops.operate[static_cast<std::size_t>(Opcode::Mad)] = OperateRows<Opcode::Mad>;
    ops.operate[static_cast<std::size_t>(Opcode::Min)] = OperateRows<Opcode::Min>;
    ops.operate[static_cast<std::size_t>(Opcode::Max)] = OperateRows<Opcode::Max>;
    ops.operate[static_cast<std::size_t>(Opcode::Slt)] = OperateRows<Opcode::Slt>;
    ops.operate[static_cast<std::size_t>(Opcode::Sge)] = OperateRows<Opcode::Sge>;
    ops.operate[static_cast<std::size_t>(Opcode::Rcp)] = OperateRows<Opcode::Rcp>;
    ops.operate[static_cast<std::size_t>(Opcode::Rsq)] = OperateRows<Opcode::Rsq>;
    ops.operate[static_cast<std::size_t>(Opcode::Lrp)] = OperateRows<Opcode::Lrp>;
    ops.operate[static_cast<std::size_t>(Opcode::Cnd)] = OperateRows<Opcode::Cnd>;
    ops.operate[static_cast<std::size_t>(Opcode::Cmp)] = OperateRows<Opcode::Cmp>;
    ops.modify = {ModifyRows<SourceModifier::None>,        ModifyRows<SourceModifier::Negate>,
                  ModifyRows<SourceModifier::Bias>,        ModifyRows<SourceModifier::BiasNegate>,
                  ModifyRows<SourceModifier::Sign>,        ModifyRows<SourceModifier::SignNegate>,
                  ModifyRows<SourceModifier::Complement>,  ModifyRows<SourceModifier::Double>,
                  ModifyRows<SourceModifier::DoubleNegate>};
    ops.dot = DotRows;
    ops.finish = FinishRows;
    ops.channels = ChannelRows;
    ops.pack = PackRows;
    ops.fill = FillRow;
    return ops;
}
