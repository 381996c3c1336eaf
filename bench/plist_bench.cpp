// Reading an app's Info.plist in both forms, and how quickly a hostile binary file
// whose objects refer to one another many times is refused.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/plist.h"

namespace {

// An Info.plist of the size and shape an iPhone app of that era ships.
const char* const kInfoXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>BuildMachineOSBuild</key>
	<string>10K549</string>
	<key>CFBundleDevelopmentRegion</key>
	<string>English</string>
	<key>CFBundleDisplayName</key>
	<string>Orvanta &#x2726;</string>
	<key>CFBundleExecutable</key>
	<string>Orvanta</string>
	<key>CFBundleIconFile</key>
	<string>Icon.png</string>
	<key>CFBundleIconFiles</key>
	<array>
		<string>Icon.png</string>
		<string>Icon@2x.png</string>
		<string>Icon-Small.png</string>
		<string>Icon-Small@2x.png</string>
	</array>
	<key>CFBundleIdentifier</key>
	<string>com.quillfen.orvanta</string>
	<key>CFBundleInfoDictionaryVersion</key>
	<string>6.0</string>
	<key>CFBundleName</key>
	<string>Orvanta</string>
	<key>CFBundlePackageType</key>
	<string>APPL</string>
	<key>CFBundleResourceSpecification</key>
	<string>ResourceRules.plist</string>
	<key>CFBundleShortVersionString</key>
	<string>1.0</string>
	<key>CFBundleSignature</key>
	<string>????</string>
	<key>CFBundleSupportedPlatforms</key>
	<array>
		<string>iPhoneOS</string>
	</array>
	<key>CFBundleVersion</key>
	<string>1.0</string>
	<key>DTCompiler</key>
	<string>4.2</string>
	<key>DTPlatformBuild</key>
	<string>8H7</string>
	<key>DTPlatformName</key>
	<string>iphoneos</string>
	<key>DTPlatformVersion</key>
	<string>4.3</string>
	<key>DTSDKBuild</key>
	<string>8H7</string>
	<key>DTSDKName</key>
	<string>iphoneos4.3</string>
	<key>DTXcode</key>
	<string>0402</string>
	<key>DTXcodeBuild</key>
	<string>4A2002a</string>
	<key>LSRequiresIPhoneOS</key>
	<true/>
	<key>MinimumOSVersion</key>
	<string>3.1</string>
	<key>UIDeviceFamily</key>
	<array>
		<integer>1</integer>
	</array>
	<key>UIPrerenderedIcon</key>
	<true/>
	<key>UIStatusBarHidden</key>
	<true/>
	<key>UISupportedInterfaceOrientations</key>
	<array>
		<string>UIInterfaceOrientationPortrait</string>
		<string>UIInterfaceOrientationLandscapeLeft</string>
		<string>UIInterfaceOrientationLandscapeRight</string>
	</array>
	<key>UIRequiredDeviceCapabilities</key>
	<dict>
		<key>accelerometer</key>
		<true/>
		<key>opengles-1</key>
		<true/>
	</dict>
	<key>ResourceData</key>
	<data>
	T3J2YW50YSByZXNvdXJjZSBkYXRhIGZvciB0aGUgYmVuY2htYXJrLCByZXBlYXRlZCB0
	byBtYWtlIGl0IGEgZmV3IGh1bmRyZWQgYnl0ZXMgbG9uZy4gT3J2YW50YSByZXNvdXJj
	ZSBkYXRhIGZvciB0aGUgYmVuY2htYXJrLg==
	</data>
</dict>
</plist>
)";

const std::vector<uint8_t>& infoXml() {
    static const std::string s = kInfoXml;
    static const std::vector<uint8_t> v(s.begin(), s.end());
    return v;
}

const std::vector<uint8_t>& infoBinary() {
    static const std::vector<uint8_t> v = [] {
        ov::PlistValue tree;
        ov::parsePlist(infoXml(), tree);
        return ov::writeBinaryPlist(tree);
    }();
    return v;
}

void parseBench(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    for (auto _ : state) {
        ov::PlistValue v;
        bool ok = ov::parsePlist(bytes, v);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_PlistInfoXml(benchmark::State& state) { parseBench(state, infoXml()); }
void BM_PlistInfoBinary(benchmark::State& state) { parseBench(state, infoBinary()); }

// 40 levels, each an array of 4 references to the next: 4^40 values if followed.
void BM_PlistReferenceBombRefused(benchmark::State& state) {
    std::vector<uint8_t> b = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    const int levels = 40;  // 1-byte offsets suffice
    std::vector<uint8_t> offsets;
    for (int k = 0; k < levels; ++k) {
        offsets.push_back(static_cast<uint8_t>(b.size()));
        b.push_back(0xA4);
        for (int r = 0; r < 4; ++r) b.push_back(static_cast<uint8_t>(k + 1));
    }
    offsets.push_back(static_cast<uint8_t>(b.size()));
    b.push_back(0x09);
    const size_t table = b.size();
    b.insert(b.end(), offsets.begin(), offsets.end());
    std::vector<uint8_t> trailer(32, 0);
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<uint8_t>(offsets.size());
    trailer[31] = static_cast<uint8_t>(table);
    b.insert(b.end(), trailer.begin(), trailer.end());
    for (auto _ : state) {
        ov::PlistValue v;
        bool ok = ov::parsePlist(b, v);
        benchmark::DoNotOptimize(ok);
        if (ok) state.SkipWithError("the bomb was read");
    }
}

BENCHMARK(BM_PlistInfoXml);
BENCHMARK(BM_PlistInfoBinary);
BENCHMARK(BM_PlistReferenceBombRefused)->Unit(benchmark::kMillisecond);

}  // namespace
