/*
 * Gathers the names, types and values of an effect in one pool, and in four sections the records
 * that point into it, then joins them all in `Pack`. The pool only grows, so an offset stays good
 * from the moment an `Add` returns it. Texture parameters and the objects of techniques draw their
 * ids from one counter.
 */
#include "demo/effect/EffectFile.h"

#include <bit>

namespace {

constexpr DWORD kSignature = 0xFEFF0901;
constexpr DWORD kNoName = 0; // the pool starts with an empty string
constexpr DWORD kNoAnnotations = 0;
constexpr DWORD kNoFlags = 0;
constexpr DWORD kNoElement = 0xFFFFFFFF;
constexpr DWORD kStage = 0;

// What a resource holds.
constexpr DWORD kBytecode = 0;
constexpr DWORD kParameterName = 1;

} // namespace

EffectFile::EffectFile()
{
    // Must go in before anything else, since `kNoName` is offset 0.
    pool.Add({0});
}

void EffectFile::AddParameter(const Parameter& parameter)
{
    const auto& [base, layout, rows, columns] = parameter.type;
    const DWORD name = pool.AddCounted(parameter.name);

    // An effect keeps every matrix by rows, whatever its shaders want, and gives a vector's columns first.
    const D3DXPARAMETER_CLASS kept = layout == D3DXPC_MATRIX_COLUMNS ? D3DXPC_MATRIX_ROWS : layout;
    const DWORD type = pool.Add({base, kept, name, kNoName, parameter.elements});
    if (kept == D3DXPC_VECTOR)
        pool.Add({columns, rows});
    else
        pool.Add({rows, columns});

    // Taken before the loop, so it is the offset of the first component. Fifty 4 x 4 matrices take
    // 50 * 4 * 4 = 800 words; a plain float, whose `elements` is 0, still takes one.
    const DWORD value = pool.ByteCount();
    for (int i = 0; i < parameter.Count() * rows * columns; ++i)
        pool.Add({std::bit_cast<DWORD>(parameter.initial)});

    parameters.words.Add({type, value, kNoFlags, kNoAnnotations});
    ++parameters.count;
}

void EffectFile::AddTextureParameter(const char* name)
{
    const DWORD id = nextObjectId++;
    parameters.words.Add(
        {AddObjectType(D3DXPT_TEXTURE, pool.AddCounted(name)), pool.Add({id}), kNoFlags, kNoAnnotations});
    ++parameters.count;

    objects.words.Add({id, 0}); // no bytes: the program supplies the texture
    ++objects.count;
}

void EffectFile::AddTechnique(const char* name, const Pass& pass)
{
    constexpr DWORD kPassCount = 1;
    constexpr DWORD kObjectStateCount = 3;
    techniques.words.Add({pool.AddCounted(name), kNoAnnotations, kPassCount});
    techniques.words.Add(
        {pool.AddCounted("P0"), kNoAnnotations, kObjectStateCount + static_cast<DWORD>(pass.settings.size())});

    // The numbers 0 to 2 are the places of these states in the pass, so they must follow the order
    // of the calls. Each call opens a resource, which the line after it must fill before the next
    // is opened.
    AddObjectState(0, State::VertexShader, D3DXPT_VERTEXSHADER, kBytecode);
    resources.words.AddCounted(pass.vertexShader);
    AddObjectState(1, State::PixelShader, D3DXPT_PIXELSHADER, kBytecode);
    resources.words.AddCounted(pass.pixelShader);
    AddObjectState(2, State::Texture, D3DXPT_TEXTURE, kParameterName);
    resources.words.AddCounted(pass.texture);

    for (const auto& [state, value] : pass.settings) {
        const DWORD type = pool.Add({D3DXPT_INT, D3DXPC_MATRIX_ROWS, kNoName, kNoName, 0, 1, 1}); // one 1 x 1 matrix
        techniques.words.Add({static_cast<DWORD>(state), kStage, type, pool.Add({value})});
    }
    // Raised last, because `AddObjectState` uses the count as the index of the technique being
    // built.
    ++techniques.count;
}

Words EffectFile::Pack() const
{
    const DWORD shaderCount = 3 * techniques.count; // a pass counts as one, besides its two

    Words file;
    file.Add({kSignature});
    file.AddCounted(pool);
    // Ids start at 1, so `nextObjectId` is one above the highest in use: one texture parameter and
    // one technique take 1 to 4, and 5 is written.
    file.Add({parameters.count, techniques.count, shaderCount, nextObjectId});
    file.Add(parameters.words);
    file.Add(techniques.words);
    file.Add({objects.count, resources.count});
    file.Add(objects.words);
    file.Add(resources.words);
    return file;
}

DWORD EffectFile::AddObjectType(D3DXPARAMETER_TYPE type, DWORD name)
{
    return pool.Add({type, D3DXPC_OBJECT, name, kNoName, 0});
}

void EffectFile::AddObjectState(DWORD stateNumber, State state, D3DXPARAMETER_TYPE type, DWORD usage)
{
    constexpr DWORD kPass = 0;
    techniques.words.Add({static_cast<DWORD>(state), kStage, AddObjectType(type, kNoName), pool.Add({nextObjectId++})});
    resources.words.Add({techniques.count, kPass, kNoElement, stateNumber, usage});
    ++resources.count;
}
