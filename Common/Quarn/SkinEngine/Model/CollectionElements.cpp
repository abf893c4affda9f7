// The elements that create collections, and those that make objects persistent or exposed.

#include "Quarn/Core/StringTokenizer.h"
#include "Quarn/Core/Text.h"
#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Quarn/SkinEngine/Model/CollectionItemFactory.h"
#include "Quarn/SkinEngine/Model/PropertyInfo.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/AttributeValues.h"

namespace Quarn::SkinEngine {

using Containers::IConstCount;
using Containers::ICount;
using Core::CCharString;

namespace {

// Adds to what earlier elements collected, in the order of the list; an id named twice is kept
// twice.
void AppendIds(std::vector<CCharString>& ids, const char* list) {
    for (CCharString& id : Core::SplitText(list)) ids.push_back(std::move(id));
}

}  // namespace

// The text is split like a list, so one call can name several objects.
void CSkinModelFactory::MarkPersistent(const char* id) { AppendIds(m_persistentIds, id); }

void CSkinModelFactory::CollectPersistentAndExposed(const Attributes& attributes) {
    const char* id = attributes.GetValue("id");
    if (IsAttributeEqual(attributes, "persistent", "true")) MarkPersistent(id);
    if (IsAttributeEqual(attributes, "exposed", "true")) AppendIds(m_exposedIds, id);
}

bool CSkinModelFactory::OnPersistentObjects(const Attributes& attributes) {
    const char* paramIds = attributes.GetValue("param_ids");
    // `param_ids` takes precedence: when it is present, `object_ids` is not read.
    AppendIds(m_persistentIds, paramIds ? paramIds : attributes.GetValue("object_ids"));
    return true;
}

bool CSkinModelFactory::OnExposedObjects(const Attributes& attributes) {
    AppendIds(m_exposedIds, attributes.GetValue("object_ids"));
    return true;
}

// The model takes ownership, and the returned reference stays usable only as long as the model
// keeps the collection. Without an id the collection is added as a connection, since there is no
// name to file it under.
template <class Collection>
Collection& CSkinModelFactory::CreateCollection(const Attributes& attributes) {
    const char* id = attributes.GetValue("id");
    auto owned = std::make_unique<Collection>(id);
    // Taken before `owned` is moved into the model, after which the pointer is null.
    Collection& collection = *owned;
    if (const char* itemName = attributes.GetValue("item_name")) collection.SetItemName(itemName);

    if (Core::IsNullOrEmpty(id)) {
        m_model.AddConnection(std::move(owned));
    } else {
        m_model.AddObject(id, std::move(owned));
    }
    // Remembered until the closing element, when the recorded content is known and the item
    // factory can be made.
    m_pendingCollection = &collection;
    return collection;
}

bool CSkinModelFactory::OnCollectionOpen(const Attributes& attributes) {
    // Recording starts before the checks, because CloseCollection stops it even after an opening
    // that failed. The null pending collection then tells it to drop what was recorded.
    m_parser.StartRecording();
    m_pendingCollection = nullptr;
    if (!attributes.GetValue("id")) return m_log.Error("Cannot create collection, id field is empty.");

    auto& collection = CreateCollection<CSkinCollection>(attributes);
    const int min = GetIntAttribute(attributes, "min_count", 0);
    const int max = GetIntAttribute(attributes, "max_count", INT_MAX);
    // The maximum is applied last, so it wins over a larger minimum. With a range of 2 to 8, a
    // count of 12 becomes 8, and a missing count becomes 2.
    const int count = std::min(std::max(GetIntAttribute(attributes, "count", 0), min), max);
    collection.SetRange(min, max);
    // The count cannot be applied yet: the collection gets its item factory only at the closing
    // element, and without it there is nothing to build items from. The command holds a reference,
    // so the collection must still exist when the queue runs.
    m_countQueue.push_back(Core::MakeCommand([&collection, count] { collection.SetCount(count); }));
    CollectPersistentAndExposed(attributes);

    return ExposeProperty(GetPropertyName(attributes, "count"), [&](const char* name) {
        return DataModel::CreateWrapper(collection, DescribeInteger(name, min, max, count), &IConstCount::GetCount,
                                        &ICount::SetCount,
                                        {.valueChanged = &collection.GetCountChangedEventProvider()});
    });
}

bool CSkinModelFactory::OnForEachOpen(const Attributes& attributes) {
    m_parser.StartRecording();
    m_pendingCollection = nullptr;
    const char* sourceIds = attributes.GetValue("collection_id");
    if (!sourceIds) return m_log.Error("Cannot create \"foreach\" collection, collection_id field is empty.");

    auto& collection = CreateCollection<CForEachSkinCollection>(attributes);
    for (const CCharString& id : Core::SplitText(sourceIds)) {
        // Each source gets its own command, queued in the order of the list, so nothing is
        // connected while the element is being opened.
        m_preLinkQueue.push_back(CreateConnectCommand(id.GetString(), collection, &CForEachSkinCollection::AddSource));
    }

    return ExposeProperty(GetPropertyName(attributes, "count"), [&](const char* name) {
        // A read-only wrapper, unlike that of a plain collection: here the count comes from the
        // sources and is not for the host to set.
        return DataModel::CreateConstWrapper(collection, DescribeInteger(name, 0, INT_MAX, 0), &IConstCount::GetCount,
                                             {.valueChanged = &collection.GetCountChangedEventProvider()});
    });
}

bool CSkinModelFactory::CloseCollection(const ItemFactoryMaker& makeItemFactory) {
    // Members in braces are initialized from left to right, so recording has stopped before the
    // parser's state is taken.
    SRecordedContent content{m_parser.StopRecording(), m_parser.GetPublicState()};
    CSkinCollectionBase* collection = std::exchange(m_pendingCollection, nullptr);
    // If the opening failed or nothing was recorded, no factory is made and the content is
    // dropped. That is still a success here, as the opening element has already reported its own
    // error.
    if (collection && content.elements) collection->SetItemFactory(makeItemFactory(std::move(content)));
    return true;
}

bool CSkinModelFactory::OnCollectionClose() {
    return CloseCollection([this](SRecordedContent content) {
        // The factory takes over the recorded content and replays it for each item it builds, with
        // the outermost model as the parent of the items.
        return std::make_unique<CSkinModelCollectionItemFactory>(GetOutermostModel(), std::move(content));
    });
}

}  // namespace Quarn::SkinEngine
