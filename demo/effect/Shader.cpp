/*
 * Assembles a shader with D3DX and rebuilds its bytecode with a constant table in it. One list of
 * registers feeds both the macros that the assembly text uses and the table that an effect reads,
 * so the two cannot disagree. The result is the version token, a comment that holds the table, and
 * then the rest of the assembled code.
 */
#include "demo/effect/Shader.h"

#include "host/ComPtr.h"

#include <stdexcept>
#include <string>

namespace {

constexpr WORD kFirstRegister = 8; // those below are for a shader's own constants

// Gives each parameter the register after the last one's block, in the order of the span. Two 4 x
// 4 matrices and a float get c8, c12 and c16; an array of 50 such matrices takes 200 registers.
std::vector<WORD> AssignRegisters(std::span<const Parameter> parameters)
{
    std::vector<WORD> registers;
    WORD next = kFirstRegister;
    for (const Parameter& parameter : parameters) {
        registers.push_back(next);
        next += parameter.RegisterCount();
    }
    return registers;
}

/// A header, a record for each constant, then the names and types. Offsets count from the header.
Words MakeConstantTable(DWORD version, std::span<const Parameter> parameters, std::span<const WORD> registers)
{
    constexpr DWORD kHeaderSize = sizeof(D3DXSHADER_CONSTANTTABLE);
    const auto count = static_cast<DWORD>(parameters.size());
    // Names and types are added while the records are still being made, so the place where the
    // tail will start is worked out beforehand. It holds only if exactly `count` records follow
    // the header.
    const DWORD tailStart = kHeaderSize + count * DWORD{sizeof(D3DXSHADER_CONSTANTINFO)};

    Words records, tail;
    for (DWORD i = 0; i < count; ++i) {
        const Parameter& parameter = parameters[i];
        const auto& [base, layout, rows, columns] = parameter.type;
        // Unlike the effect's own type record, this one keeps a matrix by columns as it is, and
        // gives 1 element for what is no array.
        const D3DXSHADER_TYPEINFO type{
            static_cast<WORD>(layout), static_cast<WORD>(base), rows, columns, parameter.Count(), 0, 0};
        const D3DXSHADER_CONSTANTINFO record{.Name = tailStart + tail.AddText(parameter.name),
                                             .RegisterSet = D3DXRS_FLOAT4,
                                             .RegisterIndex = registers[i],
                                             .RegisterCount = parameter.RegisterCount(),
                                             .Reserved = 0,
                                             .TypeInfo = tailStart + tail.AddBytes(&type, sizeof(type)),
                                             .DefaultValue = 0};
        records.AddBytes(&record, sizeof(record));
    }
    const DWORD creator = tailStart + tail.AddText("pack_effect");
    const DWORD target = tailStart + tail.AddText(version == D3DVS_VERSION(3, 0) ? "vs_3_0" : "ps_3_0");

    Words table;
    table.Add({kHeaderSize, creator, version, count, kHeaderSize, 0, target});
    table.Add(records);
    table.Add(tail);
    return table;
}

ComPtr<ID3DXBuffer> Assemble(const char* file, std::vector<D3DXMACRO> macros)
{
    // `macros` is a copy, so the caller's list stays without this end mark.
    macros.push_back({}); // ends the list
    ComPtr<ID3DXBuffer> code, errors;
    if (FAILED(D3DXAssembleShaderFromFileA(file, macros.data(), nullptr, 0, &code, &errors))) {
        const char* reason = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "cannot be assembled";
        throw std::runtime_error(std::string(file) + ": " + reason);
    }
    return code;
}

} // namespace

Words AssembleShader(const char* file, std::span<const Parameter> parameters, std::vector<D3DXMACRO> macros)
{
    const std::vector<WORD> registers = AssignRegisters(parameters);
    // Sized at once and never grown, because the macros keep pointers to the characters of these
    // strings. They must also outlive the call to `Assemble`.
    std::vector<std::string> registerNames(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        registerNames[i] = 'c' + std::to_string(registers[i]);
        macros.push_back({parameters[i].name, registerNames[i].c_str()});
    }
    const ComPtr<ID3DXBuffer> code = Assemble(file, std::move(macros));
    const auto* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
    const DWORD version = tokens[0];

    // The assembler writes no constant table. It belongs in a comment right after the version.
    Words comment;
    comment.Add({MAKEFOURCC('C', 'T', 'A', 'B')});
    comment.Add(MakeConstantTable(version, parameters, registers));

    Words shader;
    // The length is in words and leaves out the comment token itself. Without parameters, a pixel
    // shader has 4 bytes of tag, 28 of header and 12 + 8 of text: 52 bytes, or 13 words.
    shader.Add({version, D3DSHADER_COMMENT(comment.ByteCount() / DWORD{sizeof(DWORD)})});
    shader.Add(comment);
    shader.AddBytes(tokens + 1, code->GetBufferSize() - sizeof(DWORD));
    return shader;
}
