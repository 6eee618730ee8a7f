// tavolet-cli identify: the models a card's logo was made for, or the lines
// that would make one.

#include "output/Identify.h"

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "text/NameText.h"
#include "text/UserText.h"

#include <algorithm>
#include <iostream>

namespace tavolet::cli {

namespace {

std::string Tr(const char* source) { return Translated(source); }

void PrintFile(const LogoFileIdentity& file, const std::vector<DeviceInfo>& table, const std::string& catalogue) {
    const std::string holds =
        file.holds.empty() ? Tr(TAVOLET_EN_NOOP("core", "could not be read (the reason is below)")) : file.holds;
    std::cout << file.file << ": " << holds << '\n';
    if (!file.models.empty()) {
        std::cout << Tr(TAVOLET_EN_NOOP("core", "Models that fit:")) << '\n';
        PrintModelLines(table, file.models);
    } else if (file.searched) {
        const std::string none = catalogue.empty()
                                     ? Tr(TAVOLET_EN_NOOP("core", "No catalogue was read."))
                                     : FillText(Tr(TAVOLET_EN_NOOP("core", "No model of %1 fits.")), {catalogue});
        std::cout << none;
        if (!file.proposals.empty()) {
            std::cout << ' ' << Tr(TAVOLET_EN_NOOP("core", "Catalogue lines that would fit, ready to paste:"));
        }
        std::cout << '\n';
    }
    // The lines start at the left edge: a blank before the name would be part of it.
    for (const ModelProposal& proposal : file.proposals) {
        std::cout << PrintableText(proposal.line) << '\n' << "    " << proposal.confirms << '\n';
    }
    for (const std::string& note : file.notes) std::cout << "  " << note << '\n';
}

}  // namespace

int RunIdentify(const Arguments& arguments) {
    const std::filesystem::path cardRoot(*arguments.card);
    if (const std::optional<std::string> problem = CardFolderProblem(cardRoot)) {
        PrintError(*problem);
        return kExitFailed;
    }
    std::string catalogue;
    std::optional<std::vector<DeviceInfo>> table = LoadCatalogue(arguments, &catalogue);
    if (!table) {
        // A catalogue asked for must be read; without one found, the card
        // still tells what lines to propose.
        if (arguments.catalogueGiven) return kExitFailed;
        table.emplace();
        catalogue.clear();
    }
    const CardIdentity identity = IdentifyCard(cardRoot, *table);
    if (identity.files.empty()) {
        PrintError(identity.noLogo);
        return kExitFailed;
    }
    for (const LogoFileIdentity& file : identity.files) PrintFile(file, *table, catalogue);
    const bool proposed = std::any_of(identity.files.begin(), identity.files.end(),
                                      [](const LogoFileIdentity& file) { return !file.proposals.empty(); });
    if (proposed) {
        std::cout << FillText(Tr(TAVOLET_EN_NOOP("core",
                                                 "To try a line: put it into the catalogue, write its test pattern "
                                                 "with '%1 make --model NAME --card DIR --startup-pattern' and look "
                                                 "at the reader.")),
                              {kProgram})
                  << '\n';
    }
    std::cout.flush();
    for (const LogoFileIdentity& file : identity.files) {
        for (const std::string& problem : file.problems) PrintError(file.file + ": " + problem);
    }
    return identity.found() ? kExitOk : kExitFailed;
}

}  // namespace tavolet::cli
