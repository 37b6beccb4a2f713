// The vocabulary in which a channel lists its links:
//
//     {Float("room index"), Out({Float("oxygen"), Float("temperature")}), List(Vector("colors"))}
//
// A list may hold other lists, so links that several modes share are written once.

#pragma once

#include "host/ChannelType.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct LinkDeclaration {
    ChannelId type;
    std::string label;
    bool isInput = true;
    bool isList = false;
};

class Links {
public:
    Links();
    Links(const ChannelId& type, std::string_view label);
    Links(std::initializer_list<Links> parts);
    Links(const Links&);
    Links(Links&&) noexcept;
    Links& operator=(const Links&);
    Links& operator=(Links&&) noexcept;
    ~Links();

    Links& operator+=(const Links& more);

    auto begin() { return declarations.begin(); }
    auto end() { return declarations.end(); }
    auto begin() const { return declarations.begin(); }
    auto end() const { return declarations.end(); }

private:
    std::vector<LinkDeclaration> declarations;
};

namespace links {

Links Float(std::string_view label);
Links Vector(std::string_view label);
Links Text(std::string_view label);
Links Matrix(std::string_view label);
/// A link that takes channels of any type.
Links Any(std::string_view label);

/// A link that takes channels of class `T`.
template <class T>
Links Channel(std::string_view label)
{
    return Links(kIdOf<T>, label);
}

/// Marks links as written by the channel.
Links Out(Links written);
/// Lets a link take any number of channels.
Links List(Links link);

} // namespace links

/// Declares link `index` of `owner` from `cc`, which keeps what is written to it for the caller's next link.
/// Both `CE_CreateChildLink` and `CCI_CreateChildLink` come down to this.
void DeclareChildLink(Hx4_Channel& owner, const ChannelId& type, unsigned& index, ChildCreation* cc, const char* label,
                      int advanceIndex, int createFlag, int unindexed);
