# Entry points: `make run`, `make test` and `make install`. Each installs missing packages first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Where `make install` puts the program, its desktop entry and icon: the
# user's own ~/.local by default, found by the desktop's menu without root.
PREFIX ?= $(HOME)/.local

.PHONY: deps configure build run install test sanitize bench clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/tavix

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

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

bench: build
	$(BUILD_DIR)/benchmarks/store_benchmark
	$(BUILD_DIR)/benchmarks/editor_benchmark

clean:
	rm -rf $(BUILD_DIR) build-sanitize
