// The shader assembler: vertex shader 1.0 / 1.1 and pixel shader 1.0 to 1.4 text into program tokens.
#pragma once

#include "platform/gpu/Result.h"
#include "platform/gpu/Unknown.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gpu {

// A block of bytes handed out by the assembler.
class CBuffer : public CUnknown {
public:
    explicit CBuffer(std::vector<std::uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

    void* GetBufferPointer() { return m_Bytes.data(); }
    std::uint32_t GetBufferSize() const { return static_cast<std::uint32_t>(m_Bytes.size()); }

private:
    ~CBuffer() override = default;

    std::vector<std::uint8_t> m_Bytes;
};

// Assembles length bytes of text. On success compiled receives the tokens for CreateVertexShader or
// CreatePixelShader; on failure errors (when asked for) receives "(line): error: message" lines and the
// result is InvalidCall. Constant declarations are not produced: constants must be null.
HResult AssembleShader(const char* source, std::uint32_t length, std::uint32_t flags, CBuffer** constants,
                       CBuffer** compiled, CBuffer** errors);

} // namespace Platform::Gpu
