#pragma once

#include "card/PostcodeLookup.h"
#include "core/AppContext.h"

#include <optional>

namespace zel {

// The lookup's request over the network: a GET that waits for its answer in a local event
// loop, given up after `timeoutMs`.
PostcodeReply FetchPostcodePage(const QUrl& url, int timeoutMs);

// The card's "Find": looks the postcode up with the user's account and licence, shows what
// went wrong through the prompter, and gives the address when one was found.
inline constexpr int kPostcodeTimeoutMs = 20000;
std::optional<PostcodeAddress> FindPostcode(AppContext& ctx, const QString& postcode,
                                            int timeoutMs = kPostcodeTimeoutMs);

} // namespace zel
