# Entry points: `make run`, `make test`, `make install` and `make uninstall`.
# Each but the last installs missing packages first.
BUILD_DIR ?= build
# How many compile jobs run at once: every core unless told (`JOBS=2 make run`).
JOBS ?= $(shell nproc)
# Where `make install` puts the program, its desktop entry and icon: the
# user's own ~/.local by default, found by the desktop's menu without root.
PREFIX ?= $(HOME)/.local
# `make install` builds in a folder of its own: only the program, optimised,
# without the tests and benchmarks of the development build.
RELEASE_DIR ?= build-release

.PHONY: deps configure build run install configure-release install-built uninstall test sanitize tsan bench clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds only the program it starts, not the tests and benchmarks beside it.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tavix
	$(BUILD_DIR)/src/app/tavix

install: deps
	$(MAKE) --no-print-directory configure-release
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	$(MAKE) --no-print-directory install-built

configure-release:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVIX_BUILD_TESTS=OFF

# Copies what $(RELEASE_DIR) holds, stripped, without building; its
# install_manifest.txt then lists every file installed.
install-built:
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX) --strip

# Removes exactly what the last `make install` installed (see scripts/uninstall);
# a DESTDIR given must be the one that install used.
uninstall:
	scripts/uninstall $(RELEASE_DIR)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every test again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# (Leak checking is off: font and GUI libraries keep caches for the whole process.)
sanitize: deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The core's tests again in a build with clang's ThreadSanitizer: the threads
# that read long lists and run backups. Only the core: Qt, GLib and fontconfig
# are not built with it, so it cannot see their locks and reports races in them
# that are none. Without the slow backup of a quarter gigabyte, which takes
# longer than its ten minutes there.
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
	cmake --build build-tsan --target tests/core/all -j $(JOBS)
	cd build-tsan/tests/core && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
		ctest --output-on-failure -j $(JOBS) -LE slow

bench: build
	$(BUILD_DIR)/benchmarks/store_benchmark
	$(BUILD_DIR)/benchmarks/editor_benchmark

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) build-sanitize build-tsan
