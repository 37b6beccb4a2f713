/*
 * Gives the float, vector, string and matrix channels their values and stores them in saved
 * projects. Each save or load runs the base channel's part first and stops if that fails, then
 * handles the channel's own tagged blocks. The load results of single values are not passed on, so
 * a project without such a block still loads.
 */
#include "host/ValueChannels.h"

#include "host/OutOfMemory.h"
#include "host/SavedBlocks.h"

namespace {

// Saved projects contain these tags, so changing one would cut existing projects off from their
// values.
constexpr const char* kValueTag = "VALU";
constexpr const char* kDefaultTag = "DFLT";
constexpr const char* kLoadsDefaultTag = "DFON";

} // namespace

bool Vor_FloatChannel::SaveChannel(Hx4FileSaver& saver)
{
    if (!Hx4_Channel::SaveChannel(saver))
        return false;
    SaveValue(saver, kValueTag, floatValue);
    SaveValue(saver, kDefaultTag, defaultValue);
    SaveValue(saver, kLoadsDefaultTag, int{loadsDefault});
    return true;
}

bool Vor_FloatChannel::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group)
{
    if (!Hx4_Channel::LoadChannel(loader, group))
        return false;
    LoadValue(loader, kValueTag, floatValue);
    LoadValue(loader, kDefaultTag, defaultValue);
    // The setting is saved as an int, and any value but zero turns it on. Without the block it
    // stays as it was.
    if (int setting = 0; LoadValue(loader, kLoadsDefaultTag, setting))
        loadsDefault = setting != 0;
    // This has to follow both loads, because the default replaces the saved value: with 7 saved
    // and a default of 2, the channel starts at 2.
    if (loadsDefault)
        floatValue = defaultValue;
    return true;
}

float Vor_FloatChannel::GetFloat()
{
    return floatValue;
}

float Vor_FloatChannel::GetOldFloat()
{
    // No earlier value is kept, so this is the same as GetFloat.
    return floatValue;
}

void Vor_FloatChannel::SetFloat(float newValue)
{
    floatValue = newValue;
}

float Vor_FloatChannel::GetDefaultFloat()
{
    return defaultValue;
}

void Vor_FloatChannel::SetDefaultFloat(float newDefault)
{
    defaultValue = newDefault;
}

bool Vor_FloatChannel::GetDefaultFloatSetting()
{
    return loadsDefault;
}

void Vor_FloatChannel::SetDefaultFloatSetting(bool on)
{
    loadsDefault = on;
}

bool Vor_VectorChannel::SaveChannel(Hx4FileSaver& saver)
{
    if (!Hx4_Channel::SaveChannel(saver))
        return false;
    SaveValue(saver, kValueTag, vector);
    return true;
}

bool Vor_VectorChannel::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group)
{
    if (!Hx4_Channel::LoadChannel(loader, group))
        return false;
    LoadValue(loader, kValueTag, vector);
    return true;
}

D3DXVECTOR3 Vor_VectorChannel::GetVector()
{
    return vector;
}

void Vor_VectorChannel::SetVector(D3DXVECTOR3 newVector)
{
    vector = newVector;
}

bool Vor_StringChannel::SaveChannel(Hx4FileSaver& saver)
{
    if (!Hx4_Channel::SaveChannel(saver))
        return false;
    // A null string writes no block, which is how loading tells it from an empty one.
    if (text)
        SaveArray(saver, kValueTag, *text);
    return true;
}

bool Vor_StringChannel::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group)
{
    // A missing block makes the string null and still counts as success. Only the base channel or
    // a lack of memory makes this fail.
    return Hx4_Channel::LoadChannel(loader, group) &&
           TryAllocating([&] { text = LoadArray<std::string>(loader, kValueTag); });
}

const char* Vor_StringChannel::GetString()
{
    // The pointer leads into the channel's own text, so it lasts only until the string is next set
    // or loaded.
    return text ? text->c_str() : nullptr;
}

void Vor_StringChannel::SetString(const char* newText)
{
    // If memory runs out, the earlier text stays.
    if (newText)
        TryAllocating([&] { text = newText; });
    else
        text.reset();
}

bool Vor_MatrixChannel::SaveChannel(Hx4FileSaver& saver)
{
    if (!Hx4_Channel::SaveChannel(saver))
        return false;
    SaveValue(saver, kValueTag, matrix);
    return true;
}

bool Vor_MatrixChannel::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group)
{
    if (!Hx4_Channel::LoadChannel(loader, group))
        return false;
    LoadValue(loader, kValueTag, matrix);
    return true;
}

D3DXMATRIX Vor_MatrixChannel::GetMatrix()
{
    return matrix;
}

void Vor_MatrixChannel::SetMatrix(D3DXMATRIX newMatrix)
{
    matrix = newMatrix;
}
