#include "output/UserMessage.h"

#include "text/NameText.h"

namespace tavolet {

UserMessage NamingCard(UserMessage message, const std::filesystem::path& cardRoot) {
    if (message.text == kTextWritten || message.text == kTextCreateFailed) message.cardFolder = cardRoot;
    return message;
}

std::string MessageText(const UserMessage& message) {
    std::string text = Translated(message.text.c_str());
    if (!message.cardFolder.empty())
        text += '\n' + FillText(Translated(kTextCardFolder), {PrintablePath(message.cardFolder)});
    return text;
}

}  // namespace tavolet
