// Shader programs: the token encoding the assembler writes and the device reads.
#include "platform/gpu/ShaderCode.h"

#include <bit>

namespace Platform::Gpu {
namespace {

constexpr std::uint32_t kOperandMark = 0x80000000;

int SourceCount(Opcode op) {
    switch (op) {
    case Opcode::Mov:
    case Opcode::Rcp:
    case Opcode::Rsq:
    case Opcode::TexCrd:
    case Opcode::TexLd:
        return 1;
    case Opcode::Mad:
    case Opcode::Lrp:
    case Opcode::Cnd:
    case Opcode::Cmp:
        return 3;
    case Opcode::Tex:
    case Opcode::Phase:
    case Opcode::Def:
        return 0;
    default:
        return 2;
    }
}

bool HasDestination(Opcode op) {
    return op != Opcode::Phase;
}

// Registers a program of each kind may name.
int RegisterCount(RegisterType type, bool pixel) {
    switch (type) {
    case RegisterType::Temp:
        return pixel ? 6 : 12;
    case RegisterType::Input:
        return pixel ? 2 : 16;
    case RegisterType::Const:
        return pixel ? 8 : 96;
    case RegisterType::Texture:
        return pixel ? 8 : 0;
    case RegisterType::Position:
        return pixel ? 0 : 1;
    case RegisterType::Color:
        return pixel ? 0 : 2;
    default:
        return pixel ? 0 : 8;
    }
}

std::uint32_t EncodeDestination(const DestinationOperand& d) {
    return kOperandMark | static_cast<std::uint32_t>(d.type) | (std::uint32_t{d.index} << 4) |
           (std::uint32_t{d.mask} << 12) | (static_cast<std::uint32_t>(d.shift + 8) << 16) |
           (d.saturate ? 1u << 20 : 0u);
}

std::uint32_t EncodeSource(const SourceOperand& s) {
    std::uint32_t swizzle = 0;
    for (int i = 0; i < 4; ++i) {
        swizzle |= std::uint32_t{s.swizzle[static_cast<std::size_t>(i)]} << (2 * i);
    }
    return kOperandMark | static_cast<std::uint32_t>(s.type) | (std::uint32_t{s.index} << 4) |
           (swizzle << 12) | (static_cast<std::uint32_t>(s.modifier) << 20);
}

} // namespace

std::vector<std::uint32_t> EncodeShader(const ShaderProgram& program) {
    std::vector<std::uint32_t> tokens;
    tokens.push_back((program.pixel ? 0xFFFF0000u : 0xFFFE0000u) |
                     static_cast<std::uint32_t>((program.major << 8) | program.minor));
    for (const Instruction& in : program.code) {
        tokens.push_back(static_cast<std::uint32_t>(in.opcode) |
                         (static_cast<std::uint32_t>(in.sourceCount) << 8) | (in.coissue ? 1u << 12 : 0u));
        if (HasDestination(in.opcode)) {
            tokens.push_back(EncodeDestination(in.destination));
        }
        for (int i = 0; i < in.sourceCount; ++i) {
            tokens.push_back(EncodeSource(in.sources[static_cast<std::size_t>(i)]));
        }
        if (in.opcode == Opcode::Def) {
            for (float v : in.value) {
                tokens.push_back(std::bit_cast<std::uint32_t>(v));
            }
        }
    }
    tokens.push_back(kShaderEndToken);
    return tokens;
}

bool DecodeShader(const std::uint32_t* tokens, ShaderProgram* program) {
    const std::uint32_t version = tokens[0];
    if ((version >> 16) != 0xFFFF && (version >> 16) != 0xFFFE) {
        return false;
    }
    program->pixel = (version >> 16) == 0xFFFF;
    program->major = static_cast<int>((version >> 8) & 0xFF);
    program->minor = static_cast<int>(version & 0xFF);
    program->code.clear();
    // A program of more than this many tokens is taken as a stream without its end token.
    constexpr std::size_t kLimit = 1 << 16;
    std::size_t at = 1;
    auto next = [&](std::uint32_t* token) {
        if (at >= kLimit) {
            return false;
        }
        *token = tokens[at++];
        return true;
    };
    for (;;) {
        std::uint32_t head;
        if (!next(&head)) {
            return false;
        }
        if (head == kShaderEndToken) {
            return true;
        }
        Instruction in;
        const std::uint32_t op = head & 0xFF;
        if (op > static_cast<std::uint32_t>(Opcode::Def) || (head >> 13) != 0) {
            return false;
        }
        in.opcode = static_cast<Opcode>(op);
        in.sourceCount = static_cast<int>((head >> 8) & 0xF);
        in.coissue = ((head >> 12) & 1) != 0;
        if (in.sourceCount != SourceCount(in.opcode)) {
            return false;
        }
        if (HasDestination(in.opcode)) {
            std::uint32_t d;
            if (!next(&d) || (d & kOperandMark) == 0 ||
                (d & 0xF) > static_cast<std::uint32_t>(RegisterType::TexCoord) || ((d >> 16) & 0xF) < 5 ||
                ((d >> 16) & 0xF) > 11) {
                return false;
            }
            in.destination.type = static_cast<RegisterType>(d & 0xF);
            in.destination.index = static_cast<std::uint8_t>((d >> 4) & 0xFF);
            in.destination.mask = static_cast<std::uint8_t>((d >> 12) & 0xF);
            in.destination.shift = static_cast<std::int8_t>(static_cast<int>((d >> 16) & 0xF) - 8);
            in.destination.saturate = ((d >> 20) & 1) != 0;
            if (in.destination.index >= RegisterCount(in.destination.type, program->pixel)) {
                return false;
            }
        }
        for (int i = 0; i < in.sourceCount; ++i) {
            std::uint32_t s;
            if (!next(&s) || (s & kOperandMark) == 0 ||
                (s & 0xF) > static_cast<std::uint32_t>(RegisterType::TexCoord) ||
                ((s >> 20) & 0xF) > static_cast<std::uint32_t>(SourceModifier::DoubleNegate)) {
                return false;
            }
            SourceOperand& source = in.sources[static_cast<std::size_t>(i)];
            source.type = static_cast<RegisterType>(s & 0xF);
            source.index = static_cast<std::uint8_t>((s >> 4) & 0xFF);
            for (int c = 0; c < 4; ++c) {
                source.swizzle[static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((s >> (12 + 2 * c)) & 3);
            }
            source.modifier = static_cast<SourceModifier>((s >> 20) & 0xF);
            if (source.index >= RegisterCount(source.type, program->pixel)) {
                return false;
            }
        }
        if (in.opcode == Opcode::Def) {
            for (float& v : in.value) {
                std::uint32_t bits;
                if (!next(&bits)) {
                    return false;
                }
                v = std::bit_cast<float>(bits);
            }
        }
        program->code.push_back(in);
    }
}

} // namespace Platform::Gpu
