# Two entry points for users: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test test-debug bench fuzz clean install deb

all: build

deps:
	@./scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/kestrava

# Twice: numbers must read and show the same under a decimal-comma locale.
test: build
	cd $(BUILD) && LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests on a Debug build: assertions on (Eigen's among them), no optimiser to hide a fault.
test-debug: deps
	cmake -S . -B $(BUILD)-debug -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(BUILD)-debug -j $(JOBS)
	cd $(BUILD)-debug && LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(BUILD)-debug && LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench:
	@./scripts/install-deps bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKESTRAVA_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	./bench/run-all $(BUILD)-bench

# Coverage-guided fuzzing with clang, address and undefined-behaviour sanitizers.
FUZZ_SECONDS ?= 60
fuzz:
	@./scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=Debug -DKESTRAVA_FUZZ=ON -DKESTRAVA_TESTS=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	./fuzz/run-all $(BUILD)-fuzz $(FUZZ_SECONDS)

install: build
	cmake --install $(BUILD)

# The Debian package kestrava_VERSION_ARCH.deb, here at the top, checked by lintian. Built with Debian's
# own compiler and linker flags (the hardening ones among them) for a /usr prefix, without the tests.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb:
	@./scripts/install-deps deb
	cmake -S . -B $(BUILD)-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DKESTRAVA_TESTS=OFF -DKESTRAVA_PACKAGE=ON \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(BUILD)-deb -j $(JOBS)
	rm -f $(BUILD)-deb/kestrava_*.deb
	cd $(BUILD)-deb && cpack -G DEB
	cp $(BUILD)-deb/kestrava_*.deb .
	lintian --info kestrava_*.deb

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-debug $(BUILD)-deb
