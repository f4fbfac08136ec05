#include "WdtReader.h"

#include "ChunkList.h"
#include "FormatError.h"
#include "PlacementRecords.h"

namespace World {

Result<Wdt_t> CWdtReader::Read(const uint8_t* data, size_t size)
{
    try {
        const CChunkList chunks(CByteView(data, size, 0, "WDT"));
        CChunkList::RequireVersion(chunks, 18, "WDT");
        Wdt_t wdt;
        wdt.flags = chunks.Require("MPHD").data.U32(0);
        const CByteView& main = chunks.Require("MAIN").data;
        main.Need(0, 64 * 64 * 8, "tile table");
        for (size_t i = 0; i < wdt.tileFlags.size(); ++i)
            wdt.tileFlags[i] = main.U32(i * 8);
        if (const CChunkList::Chunk_t* mwmo = chunks.Find("MWMO"); mwmo && mwmo->data.Size() > 0)
            wdt.buildingName = mwmo->data.CString(0);
        if (const CChunkList::Chunk_t* modf = chunks.Find("MODF")) {
            const size_t count = modf->data.Records(PlacementRecords::BuildingSize, "building placements");
            if (count > 0 && wdt.buildingName.empty())
                modf->data.Fail(0, "a placed building but no name in MWMO");
            for (size_t i = 0; i < count; ++i) {
                const CByteView p = modf->data.Part(i * PlacementRecords::BuildingSize, PlacementRecords::BuildingSize,
                                                    "MODF entry " + std::to_string(i));
                BuildingPlacement_t placement = PlacementRecords::Building(p);
                placement.model = wdt.buildingName;
                wdt.building.push_back(std::move(placement));
            }
        }
        return Result<Wdt_t>::Success(std::move(wdt));
    } catch (const CFormatError& e) {
        return Result<Wdt_t>::Failure(e.what());
    }
}

} // namespace World
