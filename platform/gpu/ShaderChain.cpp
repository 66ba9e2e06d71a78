// Pixel programs as chains of row operations: what each instruction needs, its steps, and running them.
#include "platform/gpu/ShaderChain.h"

#include "platform/gpu/Raster.h"
#include "platform/gpu/ShaderMath.h"

#include <algorithm>

namespace Platform::Gpu {
namespace {

#include "platform/gpu/ShaderChainOps.h"

constexpr int kTextureSlot = 8;

int DestinationSlot(const DestinationOperand& d) {
    return d.type == RegisterType::Texture ? kTextureSlot + d.index : d.index;
}

std::uint64_t SlotBits(int slot, std::uint32_t components) {
    return std::uint64_t{components} << (4 * slot);
}

// The components of source s an instruction reads to write the written ones.
std::uint32_t ReadComponents(const Instruction& in, int s, std::uint32_t written, bool version14) {
    if (in.opcode == Opcode::TexLd) {
        return 0x3;
    }
    if (in.opcode == Opcode::Dp3 && s < 2) {
        return 0x7;
    }
    if (in.opcode == Opcode::Dp4 && s < 2) {
        return 0xF;
    }
    if (in.opcode == Opcode::Cnd && !version14 && s == 0) {
        return 0x8; // cnd of 1.0 to 1.3 tests r0.a whatever the component
    }
    return written;
}

// read(s, c) for each component c of each source s the instruction reads to write the written ones.
template <typename Read>
void ForEachRead(const Instruction& in, std::uint32_t written, bool version14, Read read) {
    for (int s = 0; s < in.sourceCount; ++s) {
        const std::uint32_t components = ReadComponents(in, s, written, version14);
        for (int c = 0; c < 4; ++c) {
            if ((components & (1u << c)) != 0) {
                read(s, c);
            }
        }
    }
}

} // namespace

ProgramLiveness LivenessOf(const ShaderProgram& program) {
    const bool version14 = program.minor >= 4;
    ProgramLiveness liveness;
    liveness.written.assign(program.code.size(), 0);
    std::uint64_t live = SlotBits(0, 0xF);
    for (std::size_t i = program.code.size(); i-- > 0;) {
        const Instruction& in = program.code[i];
        if (in.opcode == Opcode::Phase || in.opcode == Opcode::Def) {
            continue;
        }
        const int slot = DestinationSlot(in.destination);
        if (in.opcode == Opcode::Tex) {
            if ((live & SlotBits(slot, 0xF)) != 0) {
                live &= ~SlotBits(slot, 0xF);
                liveness.written[i] = 0xF;
                liveness.attributes |= std::uint64_t{3} << (kAttributeTexCoord + 4 * in.destination.index);
            }
            continue;
        }
        const std::uint32_t written =
            in.destination.mask & static_cast<std::uint32_t>((live >> (4 * slot)) & 0xF);
        liveness.written[i] = written;
        if (written == 0) {
            continue;
        }
        live &= ~SlotBits(slot, written);
        ForEachRead(in, written, version14, [&](int s, int c) {
            const SourceOperand& source = in.sources[static_cast<std::size_t>(s)];
            const int from = source.swizzle[static_cast<std::size_t>(c)];
            switch (source.type) {
            case RegisterType::Input:
                liveness.attributes |= std::uint64_t{1} << (kAttributeDiffuse + 4 * source.index + from);
                break;
            case RegisterType::Texture:
                live |= SlotBits(kTextureSlot + source.index, 1u << from);
                break;
            case RegisterType::Temp:
                live |= SlotBits(source.index, 1u << from);
                break;
            default:
                break;
            }
        });
    }
    liveness.liveIn = live;
    // Texture registers of version 1.4 start as the coordinates; the others start at zero.
    for (int set = 0; set < 8 && version14; ++set) {
        liveness.attributes |= ((live >> (4 * (kTextureSlot + set))) & 0xF) << (kAttributeTexCoord + 4 * set);
    }
    return liveness;
}

const ChainOps& BaseChainOps() {
    static constinit const ChainOps ops = MakeChainOps();
    return ops;
}

struct CShaderChain::Machine {
    const ChainOps& ops;
    float* rows;
    const PixelInputs& inputs;
    const Sampler* samplers;

    float* Row(int row) {
        return row >= kInputRow
                   ? const_cast<float*>(inputs.colors[(row - kInputRow) / 4][(row - kInputRow) % 4])
                   : rows + row * kMaxSpan;
    }

    // Texels of a stage at u, v, as rows of 0 .. 1 from the given row.
    void Sample(int stage, const float* u, const float* v, int row) {
        std::uint32_t argb[kMaxSpan] = {};
        SampleRowAt(samplers[stage], u, v, inputs.count, argb);
        float* channels[4] = {Row(row), Row(row + 1), Row(row + 2), Row(row + 3)};
        ops.channels(channels, argb);
    }
};

void CShaderChain::_Add(Runner run, int index, int out, std::initializer_list<int> in, float factor,
                        bool saturate, bool hold) {
    Step step{run, index, out, {}, factor, saturate, hold};
    std::copy(in.begin(), in.end(), step.in);
    for (std::size_t i = in.size(); i < std::size(step.in); ++i) {
        step.in[i] = in.size() > 0 ? *in.begin() : out;
    }
    m_Steps.push_back(step);
}

CShaderChain::CShaderChain(const ShaderProgram& program) {
    const bool version14 = program.minor >= 4;
    const ProgramLiveness liveness = LivenessOf(program);
    for (int slot = 0; slot < 16; ++slot) {
        for (int c = 0; c < 4; ++c) {
            if ((liveness.liveIn & SlotBits(slot, 1u << c)) == 0) {
                continue;
            }
            const int row = (slot < kTextureSlot ? kTempRow : kTextureRow - 4 * kTextureSlot) + 4 * slot + c;
            if (slot >= kTextureSlot && version14) {
                m_CoordRows.emplace_back(row, 4 * (slot - kTextureSlot) + c);
            } else {
                m_ZeroRows.push_back(row);
            }
        }
    }

    // Each constant register component's row as instructions read it: the held value as set, or a def's.
    int constantRows[8][4];
    float literals[8][4];
    bool defined[8] = {};
    std::fill(&constantRows[0][0], &constantRows[0][0] + 32, -1);
    auto constantRow = [&](int reg, int c) {
        int& row = constantRows[reg][c];
        if (row < 0) {
            row = m_RowCount++;
            if (defined[reg]) {
                m_Literals.emplace_back(row, literals[reg][c]);
            } else {
                m_Constants.emplace_back(row, 4 * reg + c);
            }
        }
        return row;
    };
    auto registerRow = [&](const SourceOperand& source, int c) {
        const int from = source.swizzle[static_cast<std::size_t>(c)];
        switch (source.type) {
        case RegisterType::Input:
            return kInputRow + 4 * source.index + from;
        case RegisterType::Const:
            return constantRow(source.index, from);
        case RegisterType::Texture:
            return kTextureRow + 4 * source.index + from;
        default:
            return kTempRow + 4 * source.index + from;
        }
    };

    static constexpr Runner operate = [](const Step& step, Machine& m) {
        m.ops.operate[static_cast<std::size_t>(step.index)](m.Row(step.out), m.Row(step.in[0]),
                                                            m.Row(step.in[1]), m.Row(step.in[2]));
    };
    static constexpr Runner modify = [](const Step& step, Machine& m) {
        m.ops.modify[static_cast<std::size_t>(step.index)](m.Row(step.out), m.Row(step.in[0]));
    };
    static constexpr Runner dot = [](const Step& step, Machine& m) {
        const float* a[4] = {m.Row(step.in[0]), m.Row(step.in[1]), m.Row(step.in[2]), m.Row(step.in[3])};
        const float* b[4] = {m.Row(step.in[4]), m.Row(step.in[5]), m.Row(step.in[6]), m.Row(step.in[7])};
        m.ops.dot(m.Row(step.out), a, b, step.index);
    };
    static constexpr Runner finish = [](const Step& step, Machine& m) {
        m.ops.finish(m.Row(step.out), m.Row(step.in[0]), step.factor, step.saturate, step.hold);
    };
    static constexpr Runner sample = [](const Step& step, Machine& m) {
        m.Sample(step.index, m.Row(step.in[0]), m.Row(step.in[1]), step.out);
    };
    static constexpr Runner texture = [](const Step& step, Machine& m) {
        m.Sample(step.index, m.inputs.texCoords[step.index][0], m.inputs.texCoords[step.index][1], step.out);
    };

    for (std::size_t i = 0; i < program.code.size(); ++i) {
        const Instruction& in = program.code[i];
        if (in.opcode == Opcode::Def) {
            const int reg = in.destination.index;
            defined[reg] = true;
            for (int c = 0; c < 4; ++c) {
                literals[reg][c] = in.value[static_cast<std::size_t>(c)];
                constantRows[reg][c] = -1;
            }
            continue;
        }
        const std::uint32_t written = liveness.written[i];
        if (written == 0) {
            continue;
        }
        if (in.opcode == Opcode::Tex) {
            _Add(texture, in.destination.index, kTextureRow + 4 * in.destination.index, {});
            continue;
        }
        // Each source component the instruction reads, modified into its own row when it has a modifier.
        int sources[3][4] = {};
        ForEachRead(in, written, version14, [&](int s, int c) {
            const SourceOperand& source = in.sources[static_cast<std::size_t>(s)];
            sources[s][c] = registerRow(source, c);
            if (source.modifier != SourceModifier::None) {
                const int row = kSourceRow + 4 * s + c;
                _Add(modify, static_cast<int>(source.modifier), row, {sources[s][c]});
                sources[s][c] = row;
            }
        });
        // The results, all made before any is written: a destination may be a source.
        int results[4] = {kResultRow, kResultRow + 1, kResultRow + 2, kResultRow + 3};
        switch (in.opcode) {
        case Opcode::TexLd:
            _Add(sample, in.destination.index, kResultRow, {sources[0][0], sources[0][1]});
            break;
        case Opcode::Dp3:
        case Opcode::Dp4: {
            const int n = in.opcode == Opcode::Dp3 ? 3 : 4;
            _Add(dot, n, kResultRow,
                 {sources[0][0], sources[0][1], sources[0][2], n == 4 ? sources[0][3] : sources[0][0],
                  sources[1][0], sources[1][1], sources[1][2], n == 4 ? sources[1][3] : sources[1][0]});
            std::fill(results, results + 4, kResultRow);
            break;
        }
        default:
            for (int c = 0; c < 4; ++c) {
                if ((written & (1u << c)) == 0) {
                    continue;
                }
                if (in.opcode == Opcode::Mov || in.opcode == Opcode::TexCrd) {
                    _Add(modify, static_cast<int>(SourceModifier::None), results[c], {sources[0][c]});
                    continue;
                }
                const int condition = in.opcode == Opcode::Cnd && !version14 ? sources[0][3] : sources[0][c];
                _Add(operate, static_cast<int>(in.opcode), results[c],
                     {condition, in.sourceCount > 1 ? sources[1][c] : condition,
                      in.sourceCount > 2 ? sources[2][c] : condition});
            }
            break;
        }
        const bool arithmetic = in.opcode != Opcode::TexLd && in.opcode != Opcode::TexCrd;
        const int destination = in.destination.type == RegisterType::Texture
                                    ? kTextureRow + 4 * in.destination.index
                                    : kTempRow + 4 * in.destination.index;
        for (int c = 0; c < 4; ++c) {
            if ((written & (1u << c)) != 0) {
                _Add(finish, 0, destination + c, {results[c]}, ShiftFactor(in.destination.shift),
                     in.destination.saturate, arithmetic);
            }
        }
    }
}

void CShaderChain::Run(const ChainOps& ops, const Vector4* constants, const Sampler* samplers,
                       const PixelInputs& inputs, std::uint32_t* argb) const {
    static thread_local std::vector<float> storage;
    storage.resize(std::max(storage.size(), static_cast<std::size_t>(m_RowCount) * kMaxSpan));
    Machine machine{ops, storage.data(), inputs, samplers};
    for (int row : m_ZeroRows) {
        ops.fill(machine.Row(row), 0.0f);
    }
    for (const auto& [row, coordinate] : m_CoordRows) {
        ops.modify[0](machine.Row(row), inputs.texCoords[coordinate / 4][coordinate % 4]);
    }
    for (const auto& [row, component] : m_Constants) {
        ops.fill(machine.Row(row),
                 HoldPixelConstant(constants[component / 4][static_cast<std::size_t>(component % 4)]));
    }
    for (const auto& [row, value] : m_Literals) {
        ops.fill(machine.Row(row), value);
    }
    for (const Step& step : m_Steps) {
        step.run(step, machine);
    }
    const float* r0[4] = {machine.Row(kTempRow), machine.Row(kTempRow + 1), machine.Row(kTempRow + 2),
                          machine.Row(kTempRow + 3)};
    ops.pack(argb, r0, inputs.count);
}

} // namespace Platform::Gpu
