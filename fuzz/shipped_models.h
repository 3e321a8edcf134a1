#pragma once
// The document side of a configuration load for the fuzzers: the tree of the shipped
// model a file names (model 0 for one that names none), rebuilt from the "vantor.dat"
// beside the fuzzer, whose descriptions are read once.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "description/catalogue.h"
#include "description/description_file.h"
#include "description/tree_description.h"
#include "document/configuration_target.h"
#include "platform/user_interface.h"

namespace vantor::fuzz {

class ShippedModels : public vantor::ConfigurationTarget {
public:
    ShippedModels() {
        for (int model = 0; model < vantor::kModelCount; ++model) {
            std::string reason;
            if (!vantor::ReadDescriptionStream(vantor::defaultDescriptionFile(), vantor::modelCatalogue()[model].stream,
                                               texts_[model], reason)) {
                std::fprintf(stderr, "fuzzer: %s\n", reason.c_str());
                std::abort();
            }
        }
    }

    vantor::DescBranch* RebuildTree(std::optional<int> model) override {
        const int chosen = model.value_or(0);
        if (chosen < 0 || chosen >= vantor::kModelCount) return nullptr;
        description_ = std::make_unique<vantor::TreeDescription>(messages_);
        description_->LoadTreeText(texts_[chosen], chosen);
        return description_->rootBranch;
    }
    std::unique_ptr<vantor::TreeDescription> ScratchTree(std::optional<int> model) override {
        const int chosen = model.value_or(0);
        if (chosen < 0 || chosen >= vantor::kModelCount) return nullptr;
        auto scratch = std::make_unique<vantor::TreeDescription>(messages_);
        scratch->LoadTreeText(texts_[chosen], chosen);
        return scratch;
    }
    void OnLogParameter(vantor::Parameter&) override {}

private:
    vantor::SilentUserInterface messages_;
    std::array<std::string, vantor::kModelCount> texts_;
    std::unique_ptr<vantor::TreeDescription> description_;
};

}  // namespace vantor::fuzz
