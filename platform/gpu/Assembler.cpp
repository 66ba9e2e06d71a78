// The shader assembler: vertex shader 1.0 / 1.1 and pixel shader 1.0 to 1.4 text into program tokens.
#include "platform/gpu/Assembler.h"

#include "platform/gpu/ShaderCode.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace Platform::Gpu {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

struct Mnemonic {
    const char* name;
    Opcode opcode;
};

constexpr Mnemonic kMnemonics[] = {
    {"mov", Opcode::Mov}, {"add", Opcode::Add},       {"sub", Opcode::Sub},     {"mul", Opcode::Mul},
    {"mad", Opcode::Mad}, {"dp3", Opcode::Dp3},       {"dp4", Opcode::Dp4},     {"min", Opcode::Min},
    {"max", Opcode::Max}, {"slt", Opcode::Slt},       {"sge", Opcode::Sge},     {"rcp", Opcode::Rcp},
    {"rsq", Opcode::Rsq}, {"lrp", Opcode::Lrp},       {"cnd", Opcode::Cnd},     {"cmp", Opcode::Cmp},
    {"tex", Opcode::Tex}, {"texcrd", Opcode::TexCrd}, {"texld", Opcode::TexLd}, {"phase", Opcode::Phase},
    {"def", Opcode::Def},
};

class CParser {
public:
    bool Assemble(std::string_view text, ShaderProgram* program) {
        m_Program = program;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            ++m_Line;
            std::string_view line = text.substr(start, end - start);
            if (const std::size_t comment = std::min(line.find(';'), line.find("//"));
                comment != std::string_view::npos) {
                line = line.substr(0, comment);
            }
            line = Trim(line);
            if (!line.empty() && !_Line(line)) {
                return false;
            }
            start = end + 1;
        }
        if (!m_Versioned) {
            return _Fail("no version line");
        }
        return true;
    }

    const std::string& Errors() const { return m_Errors; }

private:
    bool _Fail(const std::string& message) {
        m_Errors += "(" + std::to_string(m_Line) + "): error: " + message + "\n";
        return false;
    }

    bool _Line(std::string_view line) {
        const std::string lower = Lower(line);
        if (!m_Versioned) {
            return _Version(lower);
        }
        bool coissue = false;
        std::string_view rest = lower;
        if (rest.front() == '+') {
            coissue = true;
            rest = Trim(rest.substr(1));
        }
        const std::size_t space = rest.find_first_of(" \t");
        const std::string_view word = rest.substr(0, space);
        const std::string_view operands =
            space == std::string_view::npos ? std::string_view{} : Trim(rest.substr(space));
        if (word == "nop") {
            return true;
        }
        Instruction in;
        in.coissue = coissue;
        std::string_view name = word.substr(0, word.find('_'));
        const auto found = std::find_if(std::begin(kMnemonics), std::end(kMnemonics),
                                        [&](const Mnemonic& m) { return name == m.name; });
        if (found == std::end(kMnemonics)) {
            return _Fail("unknown instruction '" + std::string(word) + "'");
        }
        in.opcode = found->opcode;
        for (std::string_view modifiers = word.substr(name.size()); !modifiers.empty();) {
            modifiers.remove_prefix(1);
            const std::string_view modifier = modifiers.substr(0, modifiers.find('_'));
            modifiers.remove_prefix(modifier.size());
            if (modifier == "sat") {
                in.destination.saturate = true;
            } else if (modifier == "x2" || modifier == "x4" || modifier == "x8") {
                in.destination.shift = static_cast<std::int8_t>(modifier[1] == '2'   ? 1
                                                                : modifier[1] == '4' ? 2
                                                                                     : 3);
            } else if (modifier == "d2" || modifier == "d4" || modifier == "d8") {
                in.destination.shift = static_cast<std::int8_t>(modifier[1] == '2'   ? -1
                                                                : modifier[1] == '4' ? -2
                                                                                     : -3);
            } else {
                return _Fail("unknown instruction modifier '" + std::string(modifier) + "'");
            }
        }
        std::vector<std::string_view> parts;
        for (std::size_t at = 0; !operands.empty() && at <= operands.size();) {
            const std::size_t comma = operands.find(',', at);
            const std::size_t stop = comma == std::string_view::npos ? operands.size() : comma;
            parts.push_back(Trim(operands.substr(at, stop - at)));
            at = stop + 1;
        }
        return _Instruction(in, parts);
    }

    bool _Version(const std::string& line) {
        const bool pixel = line.rfind("ps.1.", 0) == 0;
        const bool vertex = line.rfind("vs.1.", 0) == 0;
        if ((!pixel && !vertex) || line.size() != 6 || !std::isdigit(static_cast<unsigned char>(line[5]))) {
            return _Fail("expected a version line (vs.1.x or ps.1.x)");
        }
        const int minor = line[5] - '0';
        if ((pixel && minor > 4) || (vertex && minor > 1)) {
            return _Fail("unsupported version '" + line + "'");
        }
        m_Program->pixel = pixel;
        m_Program->major = 1;
        m_Program->minor = minor;
        m_Versioned = true;
        return true;
    }

    bool _Instruction(Instruction& in, const std::vector<std::string_view>& parts) {
        if (in.opcode == Opcode::Phase) {
            if (!parts.empty() || !m_Program->pixel || m_Program->minor != 4) {
                return _Fail("phase needs a 1.4 pixel shader and no operands");
            }
            m_Program->code.push_back(in);
            return true;
        }
        if (in.opcode == Opcode::Def) {
            if (parts.size() != 5 || !_Destination(parts[0], &in.destination) ||
                in.destination.type != RegisterType::Const) {
                return _Fail("def needs a constant register and four numbers");
            }
            for (std::size_t i = 0; i < 4; ++i) {
                const std::string number(parts[i + 1]);
                char* end = nullptr;
                in.value[i] = std::strtof(number.c_str(), &end);
                if (end == number.c_str() || *end != '\0') {
                    return _Fail("bad number '" + number + "'");
                }
            }
            m_Program->code.push_back(in);
            return true;
        }
        const int sources =
            in.opcode == Opcode::Tex ? 0
            : (in.opcode == Opcode::Mov || in.opcode == Opcode::Rcp || in.opcode == Opcode::Rsq ||
               in.opcode == Opcode::TexCrd || in.opcode == Opcode::TexLd)
                ? 1
            : (in.opcode == Opcode::Mad || in.opcode == Opcode::Lrp || in.opcode == Opcode::Cnd ||
               in.opcode == Opcode::Cmp)
                ? 3
                : 2;
        if (static_cast<int>(parts.size()) != sources + 1) {
            return _Fail("wrong number of operands");
        }
        const bool texture =
            in.opcode == Opcode::Tex || in.opcode == Opcode::TexCrd || in.opcode == Opcode::TexLd;
        if (texture && !m_Program->pixel) {
            return _Fail("texture instruction in a vertex shader");
        }
        if ((in.opcode == Opcode::TexCrd || in.opcode == Opcode::TexLd) !=
                (m_Program->pixel && m_Program->minor == 4) &&
            texture) {
            return _Fail("texture instruction of another pixel shader version");
        }
        if (!_Destination(parts[0], &in.destination)) {
            return false;
        }
        in.sourceCount = sources;
        for (int s = 0; s < sources; ++s) {
            if (!_Source(parts[static_cast<std::size_t>(s) + 1], &in.sources[static_cast<std::size_t>(s)])) {
                return false;
            }
        }
        m_Program->code.push_back(in);
        return true;
    }

    bool _Register(std::string_view text, bool destination, RegisterType* type, std::uint8_t* index) {
        std::string_view digits;
        if (!m_Program->pixel && destination && text == "opos") {
            *type = RegisterType::Position;
            *index = 0;
            return true;
        }
        if (!m_Program->pixel && destination && text.rfind("od", 0) == 0) {
            *type = RegisterType::Color;
            digits = text.substr(2);
        } else if (!m_Program->pixel && destination && text.rfind("ot", 0) == 0) {
            *type = RegisterType::TexCoord;
            digits = text.substr(2);
        } else if (!text.empty() && std::strchr("rvct", text.front()) != nullptr) {
            *type = text.front() == 'r'   ? RegisterType::Temp
                    : text.front() == 'v' ? RegisterType::Input
                    : text.front() == 'c' ? RegisterType::Const
                                          : RegisterType::Texture;
            digits = text.substr(1);
        } else {
            return _Fail("unknown register '" + std::string(text) + "'");
        }
        if (digits.empty() || digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            })) {
            return _Fail("bad register '" + std::string(text) + "'");
        }
        const int value = std::atoi(std::string(digits).c_str());
        const bool pixel = m_Program->pixel;
        int limit;
        switch (*type) {
        case RegisterType::Temp:
            limit = pixel ? (m_Program->minor == 4 ? 6 : 2) : 12;
            break;
        case RegisterType::Input:
            limit = pixel ? 2 : 16;
            break;
        case RegisterType::Const:
            limit = pixel ? 8 : 96;
            break;
        case RegisterType::Texture:
            limit = pixel ? (m_Program->minor == 4 ? 6 : 4) : 0;
            break;
        case RegisterType::Color:
            limit = 2;
            break;
        default:
            limit = 8;
            break;
        }
        if (value >= limit) {
            return _Fail("register '" + std::string(text) + "' out of range");
        }
        *index = static_cast<std::uint8_t>(value);
        return true;
    }

    static int Component(char c) {
        switch (c) {
        case 'x':
        case 'r':
            return 0;
        case 'y':
        case 'g':
            return 1;
        case 'z':
        case 'b':
            return 2;
        case 'w':
        case 'a':
            return 3;
        default:
            return -1;
        }
    }

    bool _Destination(std::string_view text, DestinationOperand* d) {
        const std::size_t dot = text.find('.');
        if (!_Register(text.substr(0, dot), true, &d->type, &d->index)) {
            return false;
        }
        d->mask = 0xF;
        if (dot != std::string_view::npos) {
            d->mask = 0;
            int previous = -1;
            for (char c : text.substr(dot + 1)) {
                const int component = Component(c);
                if (component <= previous) {
                    return _Fail("bad write mask '" + std::string(text) + "'");
                }
                d->mask |= static_cast<std::uint8_t>(1u << component);
                previous = component;
            }
            if (d->mask == 0) {
                return _Fail("empty write mask");
            }
        }
        return true;
    }

    bool _Source(std::string_view text, SourceOperand* s) {
        bool negate = false, complement = false;
        if (text.rfind("1-", 0) == 0 ||
            (text.size() > 1 && text[0] == '1' && Trim(text.substr(1)).rfind('-', 0) == 0)) {
            complement = true;
            text = Trim(Trim(text.substr(1)).substr(1));
        } else if (!text.empty() && text.front() == '-') {
            negate = true;
            text = Trim(text.substr(1));
        }
        std::size_t end = text.find_first_of("._");
        if (!_Register(text.substr(0, end), false, &s->type, &s->index)) {
            return false;
        }
        std::optional<SourceModifier> suffix;
        while (end != std::string_view::npos) {
            const char mark = text[end];
            const std::size_t next = text.find_first_of("._", end + 1);
            const std::string_view part = text.substr(
                end + 1, next == std::string_view::npos ? std::string_view::npos : next - end - 1);
            if (mark == '_') {
                if (part == "bias") {
                    suffix = SourceModifier::Bias;
                } else if (part == "bx2") {
                    suffix = SourceModifier::Sign;
                } else if (part == "x2") {
                    suffix = SourceModifier::Double;
                } else if (part != "dz" && part != "db" && part != "dw" && part != "da") {
                    return _Fail("unknown source modifier '" + std::string(part) + "'");
                }
            } else {
                if (part.empty() || part.size() > 4) {
                    return _Fail("bad swizzle '" + std::string(text) + "'");
                }
                for (std::size_t c = 0; c < 4; ++c) {
                    const int component = Component(part[std::min(c, part.size() - 1)]);
                    if (component < 0) {
                        return _Fail("bad swizzle '" + std::string(text) + "'");
                    }
                    s->swizzle[c] = static_cast<std::uint8_t>(component);
                }
            }
            end = next;
        }
        if (complement) {
            if (suffix.has_value()) {
                return _Fail("1- cannot be combined with another modifier");
            }
            s->modifier = SourceModifier::Complement;
        } else if (!suffix.has_value()) {
            s->modifier = negate ? SourceModifier::Negate : SourceModifier::None;
        } else if (*suffix == SourceModifier::Bias) {
            s->modifier = negate ? SourceModifier::BiasNegate : SourceModifier::Bias;
        } else if (*suffix == SourceModifier::Sign) {
            s->modifier = negate ? SourceModifier::SignNegate : SourceModifier::Sign;
        } else {
            s->modifier = negate ? SourceModifier::DoubleNegate : SourceModifier::Double;
        }
        return true;
    }

    ShaderProgram* m_Program = nullptr;
    bool m_Versioned = false;
    int m_Line = 0;
    std::string m_Errors;
};

CBuffer* MakeBuffer(const void* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::memcpy(bytes.data(), data, size);
    return new CBuffer(std::move(bytes));
}

} // namespace

HResult AssembleShader(const char* source, std::uint32_t length, std::uint32_t, CBuffer** constants,
                       CBuffer** compiled, CBuffer** errors) {
    if (errors != nullptr) {
        *errors = nullptr;
    }
    if (source == nullptr || compiled == nullptr || constants != nullptr) {
        return Result::InvalidCall;
    }
    *compiled = nullptr;
    CParser parser;
    ShaderProgram program;
    if (!parser.Assemble(std::string_view(source, length), &program)) {
        if (errors != nullptr) {
            *errors = MakeBuffer(parser.Errors().c_str(), parser.Errors().size() + 1);
        }
        return Result::InvalidCall;
    }
    const std::vector<std::uint32_t> tokens = EncodeShader(program);
    *compiled = MakeBuffer(tokens.data(), tokens.size() * sizeof(std::uint32_t));
    return Result::Ok;
}

} // namespace Platform::Gpu
