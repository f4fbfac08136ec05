# Imports a model file into an empty Blender scene and prints what Blender
# made of it, one fact a line, for the tests to compare:
#   mesh NAME VERTICES
#   material NAME IMAGE           (IMAGE: the file name of its image texture, or -)
#   armature NAME BONES
#   action NAME FIRST LAST        (frames, at the scene's frames per second)
#   fps FPS
#   extent X Y Z                  (size of all meshes' world bounds, Blender's axes)
# Run: blender -b --factory-startup --python blender-import.py -- FILE
import os
import sys

import bpy

path = sys.argv[sys.argv.index("--") + 1]
bpy.ops.wm.read_factory_settings(use_empty=True)
extension = os.path.splitext(path)[1].lower()
if extension == ".fbx":
    bpy.ops.import_scene.fbx(filepath=path)
elif extension == ".dae":
    bpy.ops.wm.collada_import(filepath=path)
elif extension == ".obj":
    bpy.ops.import_scene.obj(filepath=path)
else:
    import numpy
    numpy.bool = bool   # the glTF importer still names it
    bpy.ops.import_scene.gltf(filepath=path)

bpy.context.view_layer.update()
low = [float("inf")] * 3
high = [float("-inf")] * 3
for obj in bpy.data.objects:
    if obj.type == "MESH":
        print("mesh", obj.name.replace(" ", "_"), len(obj.data.vertices))
        for vertex in obj.data.vertices:
            world = obj.matrix_world @ vertex.co
            for axis in range(3):
                low[axis] = min(low[axis], world[axis])
                high[axis] = max(high[axis], world[axis])
    elif obj.type == "ARMATURE":
        print("armature", obj.name.replace(" ", "_"), len(obj.data.bones))
for material in bpy.data.materials:
    image = "-"
    if material.use_nodes:
        for node in material.node_tree.nodes:
            if node.type == "TEX_IMAGE" and node.image is not None:
                image = os.path.basename(node.image.filepath)
    print("material", material.name.replace(" ", "_"), image)
for action in bpy.data.actions:
    first, last = action.frame_range
    print("action", action.name.replace(" ", "_"), first, last)
print("fps", bpy.context.scene.render.fps / bpy.context.scene.render.fps_base)
if low[0] <= high[0]:
    print("extent", high[0] - low[0], high[1] - low[1], high[2] - low[2])
