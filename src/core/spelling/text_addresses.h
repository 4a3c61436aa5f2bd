#pragma once

#include <cstddef>
#include <string_view>

namespace tarvellite {

/// Whether the word at [`start`, `end`) of `text` is part of a web address or an e-mail
/// address, which a spelling check passes over: the run of text around it without white space
/// (and without the brackets and quotes that enclose such addresses, or the sentence
/// punctuation after one) holds "://", begins with "www." or "mailto:", or is name@host with a
/// dot in the host.
bool isInAddress(std::u16string_view text, std::size_t start, std::size_t end);

} // namespace tarvellite
