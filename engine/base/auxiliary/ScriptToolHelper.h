// The link to an outside script tool: a 544-byte shared block through which the tool starts the game on a
// script and watches which script and which talk command it runs.
#pragma once

#include "engine/base/file/FileMapping.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Auxiliary {

class CScriptToolInterface {
public:
    virtual ~CScriptToolInterface() = default;
    // Opens the tool's block, or makes it.
    bool Create();

protected:
    File::CFileMapping m_FileMapping;
};

// Every access takes the block's mutex, maps it, reads or writes, and gives both back. A peer that keeps the
// mutex longer than 2 seconds makes the access fail (and is logged) instead of stopping the game.
class CScriptToolInterfaceClient : public CScriptToolInterface {
public:
    ~CScriptToolInterfaceClient() override;

    bool MapView();
    void UnmapView();
    // The script name at offset 4, read no further than its 260 bytes; empty when nothing is mapped.
    std::string GetScriptName();
    // At most 259 bytes of the name and a terminating zero.
    void SetScriptName(const std::string& name);
    void SetByte(size_t offset, uint8_t value);
    void SetCommandKey(int32_t key);

private:
    uint8_t* m_Block = nullptr;
};

class CScriptToolHelper {
public:
    static CScriptToolHelper* GetInstance();

    // Makes the block and marks the game as running in it.
    CScriptToolHelper();
    // Marks the end of the run (and of a tool run) in the block.
    virtual ~CScriptToolHelper();

    // Tool mode when argument 1 is exactly "SCRIPT_TOOL_EXECUTE" and the block can be reached.
    void CheckCommandLine();
    bool IsToolMode() const { return m_ToolMode; }
    // More than two arguments: the program, the switch, and at least one script.
    bool HasScriptArguments() const;
    // The n-th script named on the command line; empty when there is none.
    std::string GetScriptArgument(size_t n) const;
    // In tool mode, the script the block names; otherwise empty.
    std::string GetPlayScriptName();
    // In tool mode, the script being started and the talk command being run.
    void WriteScriptName(const std::string& name);
    void WriteCommandKey(int32_t key);

private:
    CScriptToolInterfaceClient m_Client;
    bool m_ToolMode = false;
};

} // namespace QuonGameSDK4th::Base::Auxiliary
