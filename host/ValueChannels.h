#pragma once

#include "host/Channel.h"
#include "host/VectorMath.h"

#include <optional>
#include <string>

static_assert(sizeof(D3DXVECTOR3) == 12 && sizeof(D3DXMATRIX) == 64, "saved and sent as they lie in memory");

class ZENTILE_API Vor_FloatChannel : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"Value", MakeGuid("BE69CCC4-CFC1-4362-AC81-767D199BBFC3")};

    bool SaveChannel(Hx4FileSaver& saver) override;
    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override;

    virtual float GetFloat();
    virtual float GetOldFloat();
    virtual void SetFloat(float newValue);
    virtual float GetDefaultFloat();
    virtual void SetDefaultFloat(float newDefault);
    /// Whether loading gives the channel its default value instead of the saved one.
    virtual bool GetDefaultFloatSetting();
    virtual void SetDefaultFloatSetting(bool on);

private:
    float floatValue = 0.0f;
    bool loadsDefault = false;
    float defaultValue = 0.0f;
};

class ZENTILE_API Vor_VectorChannel : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"Value Vector", MakeGuid("9D045960-EAC2-4C40-9BBF-10F32F7FA305")};

    bool SaveChannel(Hx4FileSaver& saver) override;
    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override;

    virtual D3DXVECTOR3 GetVector();
    virtual void SetVector(D3DXVECTOR3 newVector);

private:
    D3DXVECTOR3 vector{0.0f, 0.0f, 0.0f};
};

class ZENTILE_API Vor_StringChannel : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"Text", MakeGuid("6E6FB247-4627-4FBE-8973-48344F23881E")};

    bool SaveChannel(Hx4FileSaver& saver) override;
    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override;

    /// Null until a text is set. Valid until the next one is.
    virtual const char* GetString();
    /// Null takes the text away. When memory runs out the old text stays.
    virtual void SetString(const char* newText);

private:
    std::optional<std::string> text;
};

class ZENTILE_API Vor_MatrixChannel : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"Matrix", MakeGuid("2F605354-314D-4775-86E4-1F733550B227")};

    bool SaveChannel(Hx4FileSaver& saver) override;
    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override;

    virtual D3DXMATRIX GetMatrix();
    virtual void SetMatrix(D3DXMATRIX newMatrix);

    /// The live matrix, valid as long as the channel.
    const D3DXMATRIX* GetMatrixPointer() const { return &matrix; }

private:
    D3DXMATRIX matrix = kIdentityMatrix;
};
